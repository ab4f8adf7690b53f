// Bidi runs, font fallback and measuring with the real fonts.
#include "engine/sdl/SdlTextShaper.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/render/RichText.h"
#include "engine/sdl/SdlTextMeasurer.h"

namespace {

// Splits text into runs with the default font files, then checks the runs' order, direction, face
// and colour, and how they are drawn and measured. The fixture opens the fonts and builds the
// shaper on them for each test. Shape parses a string as rich text and passes the result to the
// shaper, whose line stores its runs from left to right on screen. The font-loading test stands
// outside the fixture, so it starts and stops SDL_ttf itself.
class SdlTextShaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        std::string error;
        fonts = SdlFonts::Open(SdlFontFiles::Default(), error);
        // A fatal failure here skips the test body, so the tests use the fonts and the shaper
        // without checking them.
        ASSERT_TRUE(fonts) << error;
        shaper = std::make_unique<SdlTextShaper>(*fonts);
    }
    void TearDown() override {
        // The shaper was built on *fonts, so it goes first; the fonts go before TTF_Quit, because
        // SDL_ttf fonts must not be closed after the library has shut down.
        shaper.reset();
        fonts.reset();
        TTF_Quit();
    }

    ShapedLine Shape(const std::string& text, bool rightToLeft = true, Color base = Color::White()) {
        const RichText rich = ParseRichText(text, true, false);
        // The range ends at the parsed text's size, not the argument's, since colour tags are gone
        // by then. The drawing and measuring tests also use size 48, so their widths compare with
        // this line's.
        return shaper->Shape(rich, 0, rich.text.size(), base, rightToLeft, false, 48);
    }

    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlTextShaper> shaper;
};

// The runs' texts joined in visual order, left to right, with their directions.
std::string Visual(const ShapedLine& line) {
    std::string out;
    // A right-to-left run "abc" becomes "<abc|". A searched piece with both marks matches only one
    // whole run of that direction; a piece without marks may be part of a run.
    for (const auto& run : line.runs) out += (run.rightToLeft ? "<" : ">") + run.text + "|";
    return out;
}

TEST_F(SdlTextShaperTest, RunsComeInVisualOrderWithTheirOwnDirection) {
    struct Case {
        std::string name;
        std::string text;
        bool rightToLeft;
        std::vector<std::string> leftToRight;  // pieces that must appear in this order on screen
    };
    const std::vector<Case> cases = {
        {"Latin word and digits sit left of the Persian word", "سطح 12 - Level", true, {"Level", "12", "سطح"}},
        {"Persian digits keep their order inside Persian text", "بازی آفلاین ۱۲۳ با ربات", true,
         {"با ربات", "۱۲۳", "بازی آفلاین"}},
        {"Persian words form one right-to-left run, which HarfBuzz lays out", "سلام دنیا", true, {"<سلام دنیا|"}},
        {"a left-to-right paragraph keeps Latin first", "Level 12 سطح", false, {"Level 12", "سطح"}},
        {"Latin words in a Persian line keep their own order", "برو to the end", true, {"to the end", "برو"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string visual = Visual(Shape(c.text, c.rightToLeft));
        SCOPED_TRACE(visual);
        // Each search starts where the previous piece ended, so order is checked as well as
        // presence: in the first case "12" has to be found after "Level".
        size_t last = 0;
        for (const auto& piece : c.leftToRight) {
            const size_t at = visual.find(piece, last);
            ASSERT_NE(at, std::string::npos) << piece;
            last = at + piece.size();
        }
    }
}

TEST_F(SdlTextShaperTest, EachRunHasTheFaceScriptAndDirectionOfItsLetters) {
    const ShapedLine line = Shape("سطح 12 - Level");
    // The loop checks a run only if it holds the expected word; these flags make the test fail
    // when no run does.
    bool sawLatin = false, sawPersian = false;
    for (const auto& run : line.runs) {
        SCOPED_TRACE(run.text);
        if (run.text.find("Level") != std::string::npos) {
            sawLatin = true;
            EXPECT_EQ(run.face, FontFace::Latin);  // the Arabic face has no Latin letters
            EXPECT_FALSE(run.rightToLeft);
            EXPECT_FALSE(run.arabicScript);
        }
        if (run.text.find("سطح") != std::string::npos) {
            sawPersian = true;
            EXPECT_EQ(run.face, FontFace::Arabic);
            EXPECT_TRUE(run.rightToLeft);
            EXPECT_TRUE(run.arabicScript);
        }
        // The Unicode bidi algorithm gives digits an even level, so the number reads left to right
        // even beside Persian letters.
        if (run.text.find("12") != std::string::npos) {
            EXPECT_FALSE(run.rightToLeft);
        }
    }
    EXPECT_TRUE(sawLatin && sawPersian);
}

TEST_F(SdlTextShaperTest, ColourSpansSplitRunsAndKeepTheirColour) {
    const Color red = Color::FromRGBA8(255, 0, 0);
    const ShapedLine line = Shape("سلام <color=#ff0000>دوست</color> من");
    bool sawRed = false;
    for (const auto& run : line.runs) {
        // The match is exact: the spaces lie outside the tags, so a red run that took one in would
        // land in the else branch and fail there.
        if (run.text == "دوست") {
            sawRed = true;
            EXPECT_EQ(run.color, red);
        } else {
            EXPECT_EQ(run.color, Color::White()) << run.text;
        }
    }
    EXPECT_TRUE(sawRed);
}

TEST_F(SdlTextShaperTest, DrawnRunsTakeTheirOwnColourAndTheLineIsAsWideAsItsRuns) {
    const ShapedLine line = Shape("سلام <color=#ff0000>دوست</color> من", true, Color::FromRGBA8(0, 0, 255));
    int runs = 0;
    for (const auto& run : line.runs) runs += run.width;
    // Both sides are whole pixels compared without tolerance, so no gap may be added between runs.
    EXPECT_EQ(runs, line.width);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, line.width + 20, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    // Pixels the text leaves untouched keep alpha 0 and are skipped in the count below.
    SDL_FillRect(surface, nullptr, 0);
    shaper->Draw(surface, line, 10, 70, false, 48);
    int red = 0, blue = 0, other = 0;
    for (int y = 0; y < surface->h; ++y) {
        // The pitch is in bytes, so the row offset is added before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) < 128) continue;  // solid ink only
            // The colour must be exact even on soft edges, so it may not be premultiplied: red at
            // alpha 200 has to read 0xC8FF0000, while 0xC8C80000 would count as other.
            const Uint32 rgb = row[x] & 0xFFFFFF;
            if (rgb == 0xFF0000) ++red;
            else if (rgb == 0x0000FF) ++blue;
            else ++other;
        }
    }
    SDL_FreeSurface(surface);
    EXPECT_GT(red, 50);
    EXPECT_GT(blue, red);  // two words against one
    EXPECT_EQ(other, 0);
}

// The fonts are read once: labels keep drawing when the files go away (a package upgrade under
// a running game), and a file that cannot be read is refused by name at the start.
TEST(SdlFontsTest, FontsDrawFromMemoryAndAnUnreadableFileIsRefusedByName) {
    ASSERT_EQ(TTF_Init(), 0);
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("pemtar-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    SdlFontFiles files = SdlFontFiles::Default();
    // The loop goes through pointers so that each path in files is replaced by that of its copy.
    for (std::string* file : {&files.arabicRegular, &files.arabicBold, &files.latinRegular, &files.latinBold}) {
        const auto copy = folder / std::filesystem::path(*file).filename();
        std::filesystem::copy_file(*file, copy, std::filesystem::copy_options::overwrite_existing);
        *file = copy.string();
    }
    std::string error;
    auto fonts = SdlFonts::Open(files, error);
    ASSERT_TRUE(fonts) << error;
    std::filesystem::remove_all(folder);
    {
        // The inner block destroys the shaper and the shaped line before the fonts are released
        // below.
        SdlTextShaper shaper(*fonts);
        const RichText rich = ParseRichText("سلام Hello", false, false);
        const ShapedLine line = shaper.Shape(rich, 0, rich.text.size(), Color::White(), true, true, 30);
        EXPECT_GT(line.width, 0);
        for (const auto& run : line.runs) EXPECT_TRUE(run.glyphs) << run.text;
    }

    // One path does not exist; the other can be opened but yields no bytes.
    for (const std::string broken : {"/nonexistent/NoSuchFont.ttf", "/dev/null"}) {
        SdlFontFiles bad = SdlFontFiles::Default();
        // The other three files stay valid, so a single bad one has to be enough for Open to fail.
        bad.latinBold = broken;
        error.clear();
        EXPECT_FALSE(SdlFonts::Open(bad, error));
        EXPECT_NE(error.find(broken), std::string::npos) << error;
    }
    // Without this reset the fonts would outlive TTF_Quit, as the local is destroyed only at the
    // end of the scope.
    fonts.reset();
    TTF_Quit();
}

TEST_F(SdlTextShaperTest, TrailingSpacesStayAtTheLinesFarEnd) {
    // In a right-to-left line the far end is the left: the space must not sit between the words.
    const ShapedLine line = Shape("سلام Hello ");
    ASSERT_FALSE(line.runs.empty());
    // The first run is the leftmost. Bidi gives trailing whitespace the paragraph's direction,
    // which places it left of "Hello" here.
    EXPECT_EQ(line.runs.front().text.back(), ' ');
}

TEST_F(SdlTextShaperTest, MalformedAndEmptyTextShapesWithoutFailing) {
    EXPECT_TRUE(Shape("").runs.empty());
    // Neither 0xFF nor 0xC0 can occur in valid UTF-8; the readable letters around them must still
    // give the line a width.
    const ShapedLine line = Shape("a\xFF\xC0 سلام");
    EXPECT_GT(line.width, 0);
}

TEST_F(SdlTextShaperTest, MeasuredWidthMatchesTheShapedLineAndBreaksAtTheGivenWidth) {
    SdlTextMeasurer measurer(*shaper);
    TextStyle style;
    style.fontSize = 48;
    for (const std::string text : {"بازی آفلاین ۱۲۳ با ربات", "سطح 12 - Level", "Hello world"}) {
        SCOPED_TRACE(text);
        // A width of 0 sets no limit, so the whole text comes back as one line.
        const TextMetrics metrics = measurer.Measure(text, style, 0);
        ASSERT_EQ(metrics.lines.size(), 1u);
        // Words are measured one by one, the line as runs; the two agree to a few pixels.
        EXPECT_NEAR(metrics.width, Shape(text).width, 6);
        EXPECT_FLOAT_EQ(metrics.height, measurer.LineHeight(style));

        // A text 300 pixels wide gets a limit of 180, which forces at least one break.
        const TextMetrics wrapped = measurer.Measure(text, style, metrics.width * 0.6f);
        EXPECT_GE(wrapped.lines.size(), 2u);
        for (const auto& line : wrapped.lines) EXPECT_LE(line.width, metrics.width * 0.6f);
        EXPECT_FLOAT_EQ(wrapped.height, measurer.LineHeight(style) * static_cast<float>(wrapped.lines.size()));
    }
}

TEST_F(SdlTextShaperTest, SizesScaleWithTheFontSizeEvenBetweenWholePixels) {
    SdlTextMeasurer measurer(*shaper);
    TextStyle small, large, fractional;
    small.fontSize = 24;
    large.fontSize = 48;
    fractional.fontSize = 48.4f;
    const float smallWidth = measurer.Measure("بازی آفلاین", small, 0).width;
    const float largeWidth = measurer.Measure("بازی آفلاین", large, 0).width;
    // Glyph widths need not scale exactly, so any ratio from 1.85 to 2.15 passes.
    EXPECT_NEAR(largeWidth / smallWidth, 2, 0.15);
    // Strictly wider: rounding 48.4 down to 48 would give equal widths and fail.
    EXPECT_GT(measurer.Measure("بازی آفلاین", fractional, 0).width, largeWidth);
    TextStyle bold = large;
    bold.bold = true;
    EXPECT_GT(measurer.Measure("بازی آفلاین", bold, 0).width, largeWidth);
}

}  // namespace
