// The frame as a player sees it: Persian labels right-aligned with joined letters, images,
// a button and a world sprite, drawn headless and written to PNG.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "SdlTestSupport.h"
#include "engine/Console.h"

using namespace sdltest;

namespace {

// The colours lie far apart in at least one channel, so a probe cannot match the wrong one within
// the tolerances used below.
const Color Background = Color::FromRGBA8(20, 30, 60);
const Color SpriteRed = Color::FromRGBA8(220, 40, 40);
const Color SpriteMark = Color::FromRGBA8(40, 220, 40);
const Color ButtonBlue = Color::FromRGBA8(40, 120, 230);
const Color PanelGray = Color::FromRGBA8(120, 120, 120);

// The labels mix right-to-left words with digits, and the second adds a Latin word, so text of
// both directions has to be laid out in one line.
constexpr const char* OfflineLabel = "بازی آفلاین ۱۲۳ با ربات";
constexpr const char* LevelLabel = "سطح 12 - Level";

// Inserts a zero-width non-joiner between every two code points: the same letters, drawn in
// their separate forms.
std::string Unjoined(const std::string& text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        // Goes between code points and not before the first, so the separated text gains no extra
        // character at its start.
        if (!out.empty()) out += "\u200C";
        const size_t start = pos;
        // Takes the lead byte unconditionally, then the loop below takes the UTF-8 continuation
        // bytes, those whose top two bits are 10. A two-byte letter is thus copied whole. The
        // length test comes first, so a text cut off inside a letter ends at the string's end.
        ++pos;
        while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
        out += text.substr(start, pos - start);
    }
    return out;
}

// Defaults to the right-aligned, vertically centred layout the tests examine; a caller that wants
// another alignment or an effect changes the returned label.
DrawText Label(std::string text, DrawRect rect, float fontSize = 64) {
    DrawText label;
    label.text = std::move(text);
    label.rect = rect;
    label.style.fontSize = fontSize;
    label.color = Color::White();
    label.hAlign = TextHAlign::Right;
    label.vAlign = TextVAlign::Middle;
    return label;
}

// A 400 x 400 canvas drawn 1:1 on a 400 x 400 output.
DrawList SquareList() {
    DrawList list;
    // With the canvas as large as the output, scale is 1 and there are no bars, so a coordinate in
    // the list is also the pixel to probe.
    list.canvasWidth = 400;
    list.canvasHeight = 400;
    list.clearColor = Background;
    return list;
}

// A pixel position in the finished frame, y downward, and the colour that should be there.
struct Probe {
    int x, y;
    Color expected;
};

// Reports every wrong probe with its position instead of stopping at the first. Callers choose the
// tolerance: 4 for flat shapes, 12 where scaling or JPEG rounding shifts colours.
void ExpectProbes(SDL_Surface* frame, const std::vector<Probe>& probes, int tolerance) {
    for (const auto& probe : probes) {
        SCOPED_TRACE(testing::Message() << "at " << probe.x << "," << probe.y);
        EXPECT_TRUE(Near(PixelAt(frame, probe.x, probe.y), probe.expected, tolerance));
    }
}

// Pixels of two 400 x 400 frames that differ by more than 3 in a channel, but in `skipColumn`.
int DifferentPixels(SDL_Surface* first, SDL_Surface* second, int skipColumn = -1) {
    int different = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            if (x == skipColumn) continue;
            const Rgba a = PixelAt(first, x, y), b = PixelAt(second, x, y);
            // The whole condition is added as 0 or 1, so a pixel that differs in several channels
            // still counts once. Alpha is not compared.
            different += std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3;
        }
    }
    return different;
}

// Gives each test its own folder and sprite file, plus a start screen whose rects are shared with
// the test that measures it.
class SdlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 64 x 64 sprite, red with a green top-left quarter, so its placement and flips show.
        spritePath = folder.File("sprite.png");
        // The callback gives the colour for each pixel. One marked quarter makes the picture
        // uneven in both directions, so a flip or a turn moves the mark to a different corner.
        WritePng(spritePath, 64, 64, [](int x, int y) { return x < 32 && y < 32 ? SpriteMark : SpriteRed; });
    }

    // The game's start screen in miniature.
    DrawList StartScreen() const {
        // The canvas size stays at the list's default, the 1080 x 1920 reference screen.
        DrawList list;
        list.clearColor = Background;
        // A world sprite, already projected: its 64-unit square lands at (700, 1400), 128 px a side.
        DrawSprite world;
        world.image = spritePath;
        world.dest = {700, 1400, 128, 128};
        list.Add(world);
        // The list is drawn in order, so the panel has to be added before the labels that lie on
        // it. The last number is the corner radius.
        list.Add(DrawSolidRect{{60, 200, 960, 500}, PanelGray, 40});  // the panel image behind the texts
        list.Add(Label(OfflineLabel, offlineRect));
        list.Add(Label(LevelLabel, levelRect));
        list.Add(DrawSolidRect{buttonRect, ButtonBlue, 30});  // the button
        DrawText buttonLabel = Label("شروع", buttonRect, 56);
        buttonLabel.hAlign = TextHAlign::Center;
        list.Add(buttonLabel);
        return list;
    }

    TempFolder folder;
    std::string spritePath;
    // Used both to build the screen and to measure it, so moving a label here moves the area that
    // is searched for it.
    const DrawRect offlineRect{100, 260, 880, 120};
    const DrawRect levelRect{100, 420, 880, 120};
    const DrawRect buttonRect{340, 900, 400, 140};
};

// Runs the complete path: the loop asks the source for a list, the backend draws it and writes a
// PNG, and the checks read that file back.
TEST_F(SdlRenderTest, StartScreenDrawsRightAlignedJoinedTextAndTheSpriteWhereItWasPlaced) {
    const char* keep = std::getenv("PEMTAR_RENDER_DIR");  // to look at the frame by hand
    // Without the variable the picture goes to the test's own folder.
    const std::string png = keep ? std::string(keep) + "/start-screen.png" : folder.File("start-screen.png");
    Headless headless(1080, 1920, png);
    headless.backend->SetDrawListSource([&](DrawList& list) { list = StartScreen(); });
    headless.loop.Run(5);
    // Has to come before the load below, which reads the file the backend writes.
    ASSERT_TRUE(headless.backend->Finish());

    Surface frame(IMG_Load(png.c_str()));
    ASSERT_TRUE(frame) << IMG_GetError();
    // The size is settled before pixels are read, since the probes use fixed positions up to y =
    // 1500.
    ASSERT_EQ(frame->w, 1080);
    ASSERT_EQ(frame->h, 1920);

    // Both labels hug the right edge of their rects and leave the left side empty.
    for (const DrawRect& rect : {offlineRect, levelRect}) {
        const SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
                            static_cast<int>(rect.height)};
        // Ink here is what differs from the panel's gray, so the search stays within the label's
        // rect, where the panel is the only thing behind the text.
        const auto ink = InkBounds(frame.get(), area, PanelGray);
        ASSERT_TRUE(ink);
        // Both rects end at x = 980, so the ink must reach at least 968. Its left end must lie
        // beyond 250, which a left-aligned label or one stretched across the rect would fail.
        EXPECT_GE(ink->right, static_cast<int>(rect.Right()) - 12);
        EXPECT_GT(ink->left, static_cast<int>(rect.x) + 150);
    }

    // The sprite's square is where the list put it, top-left quarter marked, edges sharp.
    EXPECT_TRUE(Near(PixelAt(frame.get(), 700 + 16, 1400 + 16), SpriteMark));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 700 + 100, 1400 + 100), SpriteRed));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 700 - 3, 1400 + 64), Background));
    EXPECT_TRUE(Near(PixelAt(frame.get(), 700 + 131, 1400 + 64), Background));
    // The button's label sits inside the button, centred.
    const auto buttonInk = InkBounds(frame.get(), {340, 900, 400, 140}, ButtonBlue);
    ASSERT_TRUE(buttonInk);
    // The button spans 340 to 740, so its middle is 540. The midpoint of the ink is compared
    // because the width of the text depends on the font.
    EXPECT_NEAR((buttonInk->left + buttonInk->right) / 2.0, 540, 6);
}

// The non-joiner has no width of its own, so without joining both lines would come out about
// equally wide. Joined forms are narrower, and the test asks for at least 3 percent.
TEST_F(SdlRenderTest, PersianLettersJoinSoTheLineIsNarrowerThanItsSeparateLetters) {
    Headless headless;
    for (const std::string text : {OfflineLabel, LevelLabel}) {
        SCOPED_TRACE(text);
        DrawList list;
        list.clearColor = Background;
        list.Add(Label(text, {0, 100, 1080, 150}));
        // Drawn in the same frame with the same font and size, lower down, so that joining is the
        // one difference between the two lines.
        list.Add(Label(Unjoined(text), {0, 400, 1080, 150}));
        Surface frame = headless.Draw(list);
        const auto joined = InkBounds(frame.get(), {0, 100, 1080, 150}, Background);
        const auto separate = InkBounds(frame.get(), {0, 400, 1080, 150}, Background);
        ASSERT_TRUE(joined && separate);
        EXPECT_LT(joined->Width(), separate->Width() * 0.97) << joined->Width() << " vs " << separate->Width();
    }
}

// The scale is the smaller of width / 1080 and height / 1920, and the space left over is split
// evenly between two bars.
TEST_F(SdlRenderTest, CanvasScalesToFitTheOutputWithBarsWhereTheShapesDiffer) {
    struct Case {
        std::string name;
        int width, height;
        float scale, offsetX, offsetY;
    };
    // For the 1080 x 960 output: scale 0.5 gives a picture 540 wide, leaving 270 on each side. The
    // rect at (200, 400), 400 wide, should then start at 270 + 100 = 370 and 200, and be 200 wide.
    const std::vector<Case> cases = {
        {"reference size", 1080, 1920, 1, 0, 0},
        {"the window's half size", 540, 960, 0.5f, 0, 0},
        {"wide output: bars left and right", 1080, 960, 0.5f, 270, 0},
        {"tall output: bars above and below", 540, 1200, 0.5f, 0, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Headless headless(c.width, c.height);
        DrawList list;
        list.clearColor = Background;
        list.Add(DrawSolidRect{{200, 400, 400, 600}, ButtonBlue});
        Surface frame = headless.Draw(list);
        // The search covers the whole output, bars included, so the bars must show the clear
        // colour or they would widen the bounds.
        const auto ink = InkBounds(frame.get(), {0, 0, c.width, c.height}, Background);
        ASSERT_TRUE(ink);
        EXPECT_NEAR(ink->left, c.offsetX + 200 * c.scale, 1);
        EXPECT_NEAR(ink->top, c.offsetY + 400 * c.scale, 1);
        EXPECT_NEAR(ink->Width(), 400 * c.scale, 1);
    }
}

// One renderer serves all the cases, so each list must leave no clip behind for the next one.
TEST_F(SdlRenderTest, ShapesFillsClipsAndLinesCoverThePixelsTheyName) {
    Headless headless(400, 400);
    struct Case {
        std::string name;
        std::function<void(DrawList&)> draw;
        std::vector<Probe> probes;
    };
    const Color white = Color::White();
    // Probes sit just inside and just outside each edge. For the rounded rect, (103, 103) is 47
    // pixels from the corner's centre at (150, 150) on both axes, about 66 away, beyond the radius
    // of 50; (200, 102) lies on the straight part of the edge and is filled.
    const std::vector<Case> cases = {
        {"a plain rect",
         [](DrawList& l) { l.Add(DrawSolidRect{{100, 100, 200, 200}, Color::White()}); },
         {{150, 150, white}, {99, 150, Background}, {301, 150, Background}}},
        {"a rounded rect leaves its corners",
         [](DrawList& l) { l.Add(DrawSolidRect{{100, 100, 200, 200}, Color::White(), 50}); },
         {{103, 103, Background}, {296, 296, Background}, {200, 102, white}, {102, 200, white}, {200, 200, white}}},
        {"half alpha blends with what is below",
         [](DrawList& l) { l.Add(DrawSolidRect{{100, 100, 200, 200}, Color(1, 1, 1, 0.5f)}); },
         {{150, 150, Color::Lerp(Background, white, 0.5f)}}},
        {"a horizontal fill from the right",
         [](DrawList& l) {
             // A quarter of 200 is 50 pixels, and origin 1 starts from the right, so x from 250 to
             // 300 is filled: 290 is white, 240 is not.
             l.Add(DrawSolidRect{{100, 100, 200, 200}, Color::White(), 0, {FillMethod::Horizontal, 0.25f, 1}});
         },
         {{290, 200, white}, {240, 200, Background}}},
        {"a radial half from the top, clockwise, is the right half",
         [](DrawList& l) {
             // Origin 2 starts at the top. Half a turn clockwise sweeps the right side, so both
             // white probes have x = 250, one above and one below the centre.
             l.Add(DrawSolidRect{{100, 100, 200, 200}, Color::White(), 0, {FillMethod::Radial360, 0.5f, 2, true}});
         },
         {{250, 150, white}, {250, 250, white}, {150, 150, Background}, {150, 250, Background}}},
        {"a clip hides what is outside it, nested clips intersect",
         [](DrawList& l) {
             l.Add(DrawPushClip{{0, 0, 200, 400}});
             // Together with the clip before it this leaves x from 100 to 200 and y from 0 to 150.
             // The three background probes each fall outside one side of that area, so replacing
             // the outer clip instead of intersecting would show at (250, 100).
             l.Add(DrawPushClip{{100, 0, 300, 150}});
             l.Add(DrawSolidRect{{0, 0, 400, 400}, Color::White()});
             l.Add(DrawPopClip{});
             // The second pop removes the outer clip as well; with just one, the square at 350
             // would stay hidden.
             l.Add(DrawPopClip{});
             l.Add(DrawSolidRect{{350, 350, 50, 50}, Color::White()});  // after the pops: unclipped
         },
         {{150, 100, white}, {50, 100, Background}, {250, 100, Background}, {150, 200, Background},
          {375, 375, white}}},
        {"a thick line",
         [](DrawList& l) { l.Add(DrawLine{{50, 200}, {350, 200}, 20, Color::White()}); },
         {{200, 200, white}, {200, 193, white}, {200, 215, Background}, {40, 200, Background}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = SquareList();
        c.draw(list);
        // The temporary surface lives until the end of this full statement, so the raw pointer
        // stays valid while the probes are read.
        ExpectProbes(headless.Draw(list).get(), c.probes, 4);
    }
}

TEST_F(SdlRenderTest, SpritesFlipRotateSliceAndCrop) {
    Headless headless(400, 400);
    // A 64 x 64 nine-slice frame: 8-pixel green border around a red centre.
    const std::string framePath = folder.File("frame.png");
    // The border is 8 pixels on all four sides of the source, the same widths that the slice below
    // names.
    WritePng(framePath, 64, 64, [](int x, int y) { return x < 8 || y < 8 || x >= 56 || y >= 56 ? SpriteMark : SpriteRed; });
    struct Case {
        std::string name;
        DrawSprite sprite;
        std::vector<Probe> probes;
    };
    DrawSprite plain;
    plain.image = spritePath;
    // Enlarges the picture from 64 to 200, so the marked quarter covers x and y from 100 to 200.
    // The variants below are copies of this sprite with one thing changed.
    plain.dest = {100, 100, 200, 200};
    DrawSprite flipped = plain;
    flipped.flipX = true;
    DrawSprite rotated = plain;
    rotated.rotationDegrees = 90;  // counter-clockwise: the marked top-left goes to the bottom-left
    DrawSprite sliced = plain;
    sliced.image = framePath;
    // Borders keep their source size while the centre stretches. With a plain stretch the 8 pixel
    // border would become 25 wide and the probe at x = 112 would be green; sliced, it ends at 108
    // and the probe is red.
    sliced.slice = {8, 8, 8, 8};
    DrawSprite cropped = plain;
    cropped.fill = {FillMethod::Horizontal, 0.5f, 1};  // the right half only
    DrawSprite part = plain;
    // The quarter is stretched over the whole destination, so even the far corner at (280, 280)
    // shows the mark.
    part.source = {0, 0, 32, 32};  // only the marked quarter
    const std::vector<Case> cases = {
        {"plain: marked top-left", plain, {{120, 120, SpriteMark}, {280, 120, SpriteRed}, {120, 280, SpriteRed}}},
        {"flipped: marked top-right", flipped, {{280, 120, SpriteMark}, {120, 120, SpriteRed}}},
        {"rotated a quarter turn counter-clockwise", rotated, {{120, 280, SpriteMark}, {120, 120, SpriteRed}}},
        {"sliced: borders keep their 8 pixels", sliced,
         {{104, 200, SpriteMark}, {112, 200, SpriteRed}, {200, 104, SpriteMark}, {200, 200, SpriteRed},
          {295, 200, SpriteMark}}},
        {"cropped by a fill: the left half is gone", cropped,
         {{120, 120, Background}, {280, 120, SpriteRed}, {280, 280, SpriteRed}}},
        {"a source rect picks part of the image", part, {{120, 120, SpriteMark}, {280, 280, SpriteMark}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = SquareList();
        list.Add(c.sprite);
        ExpectProbes(headless.Draw(list).get(), c.probes, 12);
    }
}

// Plain copies skip the renderer in memory (encoded blits); drawn through the renderer's own
// textures instead, the frame must come out the same, order and clips included.
TEST_F(SdlRenderTest, EncodedBlitsDrawTheSameFrameAsTheRenderersTextures) {
    // Draws one list twice, first by the direct copies and then through textures, and compares the
    // frames pixel by pixel.
    Headless headless(400, 400);
    const std::string iconPath = folder.File("icon.png");
    // A disc of radius 20 with an opaque left half, a half-transparent right half and clear
    // corners, so copying has to handle all three kinds of alpha.
    WritePng(iconPath, 40, 40, [](int x, int y) {
        const int dx = x - 20, dy = y - 20;
        return dx * dx + dy * dy < 400 ? Color(0.9f, 0.6f, 0.1f, x < 20 ? 1.0f : 0.5f) : Color::Clear();
    });
    DrawList list = SquareList();
    // A second background colour, so blending is checked over more than the clear colour.
    list.Add(DrawSolidRect{{0, 0, 400, 100}, ButtonBlue});
    DrawSprite icon;
    icon.image = iconPath;
    icon.dest = {50, 50, 40, 40};  // drawn 1:1: the encoded path
    list.Add(icon);
    list.Add(DrawSolidRect{{70, 70, 100, 100}, Color(1, 1, 1, 0.5f)});  // over the icon: order matters
    // Lets through x from 200 to 260. The icon at 180 is therefore cut at 200, and the first
    // label, much wider, is cut on both sides.
    list.Add(DrawPushClip{{200, 0, 60, 400}});
    icon.dest = {180, 20, 40, 40};  // half outside the clip
    list.Add(icon);
    list.Add(Label("سلام Level", {0, 200, 400, 80}, 40));
    list.Add(DrawPopClip{});
    // After the pop, to check that text outside the clip is drawn in full again.
    list.Add(Label("بازی آفلاین", {0, 300, 400, 80}, 40));

    // Taken before the second drawing, which uses the same underlying SDL renderer.
    Surface encoded = headless.Draw(list);
    // Made without a target surface as third argument, so its sprites go through the renderer's
    // textures. It shares the text drawing with the backend, which leaves the way pictures reach
    // the frame as the difference.
    SdlRenderer throughTextures(headless.backend->Renderer().Renderer(), headless.backend->Text());
    throughTextures.Draw(list);
    Surface textured(throughTextures.ReadPixels());
    EXPECT_EQ(DifferentPixels(encoded.get(), textured.get()), 0);
    // And the order and clip did what they say.
    EXPECT_TRUE(Near(PixelAt(encoded.get(), 55, 70), Color(0.9f, 0.6f, 0.1f)));
    // At (75, 75) the translucent square lies over the icon. The pixel must not be the icon's own
    // colour, which it could be if the copy were made after the square. Next, (185, 40) is inside
    // the disc but left of the clip, so the band behind it shows.
    EXPECT_FALSE(Near(PixelAt(encoded.get(), 75, 75), Color(0.9f, 0.6f, 0.1f), 20));
    EXPECT_TRUE(Near(PixelAt(encoded.get(), 185, 40), ButtonBlue));
}

// A window's surface is often XRGB8888, not ARGB8888: sprites, copied or scaled, draw onto it as
// they draw onto the headless target.
TEST_F(SdlRenderTest, AnXrgbWindowSurfaceShowsTheSpritesTheHeadlessTargetShows) {
    // The headless target supplies the expected frame, and a second renderer draws the same list
    // onto a surface in the window's format.
    Headless headless(400, 400);
    const std::string iconPath = folder.File("icon.png");
    WritePng(iconPath, 40, 40, [](int x, int y) {
        const int dx = x - 20, dy = y - 20;
        return dx * dx + dy * dy < 400 ? Color(0.9f, 0.6f, 0.1f, x < 20 ? 1.0f : 0.5f) : Color::Clear();
    });
    DrawList list = SquareList();
    list.Add(DrawSolidRect{{0, 0, 400, 100}, ButtonBlue});
    DrawSprite icon;
    icon.image = iconPath;
    // Drawn at its own 40 x 40 size, so this one is a plain copy; the next is enlarged to twice
    // that.
    icon.dest = {50, 50, 40, 40};
    list.Add(icon);
    icon.dest = {150, 150, 80, 80};  // scaled
    list.Add(icon);

    Surface window(SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_XRGB8888));
    ASSERT_TRUE(window);
    // Declared after the surface it draws into, so it is destroyed first and never outlives its
    // target.
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> painter(SDL_CreateSoftwareRenderer(window.get()),
                                                                   SDL_DestroyRenderer);
    ASSERT_TRUE(painter);
    // Gets both the SDL renderer and the surface beneath it, so that pictures can be written to
    // the surface directly.
    SdlRenderer onWindow(painter.get(), headless.backend->Text(), window.get());
    Surface expected;
    for (int frame = 0; frame < 3; ++frame) {  // scaled copies are made from the second frame on
        expected = headless.Draw(list);
        onWindow.Draw(list);
        // SDL may hold drawing commands back in a queue. The pixels are later read straight from
        // the surface and not through the renderer, so the queue has to be emptied here.
        SDL_RenderFlush(painter.get());
    }
    int differing = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 400; ++x) {
            const Rgba a = PixelAt(expected.get(), x, y), b = PixelAt(window.get(), x, y);
            // Colours alone are compared, as the window's format stores no alpha.
            if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(Near(PixelAt(window.get(), 55, 70), Color(0.9f, 0.6f, 0.1f)));
    // In the doubled icon (170, 190) is source pixel (10, 20), in the opaque half, so the expected
    // colour needs no blending.
    EXPECT_TRUE(Near(PixelAt(window.get(), 170, 190), Color(0.9f, 0.6f, 0.1f)));
}

// Tinted pictures and labels are copied from their runs too: each tint, alpha included, draws
// the frame the renderer's modulated textures draw.
TEST_F(SdlRenderTest, TintedCopiesDrawTheSameFrameAsTheRenderersModulatedTextures) {
    Headless headless(400, 400);
    const std::string iconPath = folder.File("icon.png");
    WritePng(iconPath, 40, 40, [](int x, int y) {
        const int dx = x - 20, dy = y - 20;
        return dx * dx + dy * dy < 400 ? Color(0.9f, 0.6f + y / 200.0f, 0.1f, x < 20 ? 1.0f : 0.4f) : Color::Clear();
    });
    DrawList list = SquareList();
    list.Add(DrawSolidRect{{0, 0, 400, 200}, ButtonBlue});
    DrawSprite icon;
    icon.image = iconPath;
    const Color tints[] = {Color(1, 0.77f, 0.19f), Color(1, 1, 1, 0.5f), Color(0.2f, 0.9f, 0.4f, 0.7f), Color(0, 0, 0, 1)};
    float x = 10;
    for (const Color tint : tints) {
        icon.color = tint;
        icon.dest = {x, 20, 40, 40};
        list.Add(icon);
        icon.dest = {x, 220, 40, 40};  // over the background's own colour
        list.Add(icon);
        x += 60;
    }
    DrawText label = Label("سلام Level", {0, 100, 400, 80}, 40);
    label.color = Color(0.95f, 0.8f, 0.2f, 0.6f);
    list.Add(label);

    Surface copied = headless.Draw(list);
    SdlRenderer throughTextures(headless.backend->Renderer().Renderer(), headless.backend->Text());
    throughTextures.Draw(list);
    Surface textured(throughTextures.ReadPixels());
    EXPECT_EQ(DifferentPixels(copied.get(), textured.get()), 0);
    EXPECT_TRUE(Near(PixelAt(copied.get(), 15, 40), Color(0.9f, 0.7f * 0.77f, 0.1f * 0.19f), 6));
}

// A radially filled sprite keeps the pixels of its sector and takes its tint, scaled or not, in
// the fills a seat's timer ring passes through: what it keeps is the whole sprite's picture.
TEST_F(SdlRenderTest, RadialSpritesKeepTheirSectorAndTint) {
    Headless headless(400, 400);
    const std::string ringPath = folder.File("ring.png");
    WritePng(ringPath, 96, 96, [](int x, int y) {
        const float dx = static_cast<float>(x) - 47.5f, dy = static_cast<float>(y) - 47.5f;
        const float distance = std::sqrt(dx * dx + dy * dy);
        return distance < 46 && distance > 30 ? Color(1, 1, 1, distance > 44 ? 0.5f : 1.0f) : Color::Clear();
    });
    const Color tint = Color::FromRGBA8(255, 197, 49);
    struct Case {
        std::string name;
        DrawFill fill;
        DrawRect dest;
        std::vector<Probe> probes;  // rim pixels, 38 units of the picture from its centre
    };
    // The ring's top, right, bottom and left at 38 of 48 picture pixels out.
    const auto rim = [](const DrawRect& d, bool top, bool right, bool bottom, bool left, Color shown) {
        const float cx = d.x + d.width / 2, cy = d.y + d.height / 2, r = d.width * 38 / 96;
        const auto at = [&](bool kept) { return kept ? shown : Background; };
        return std::vector<Probe>{{static_cast<int>(cx) + 3, static_cast<int>(cy - r), at(top)},
                                  {static_cast<int>(cx + r), static_cast<int>(cy) + 3, at(right)},
                                  {static_cast<int>(cx) - 3, static_cast<int>(cy + r), at(bottom)},
                                  {static_cast<int>(cx - r), static_cast<int>(cy) - 3, at(left)}};
    };
    const DrawRect unscaled{152, 152, 96, 96}, scaled{130.4f, 120.7f, 109.5f, 110.2f};
    const std::vector<Case> cases = {
        {"whole, unscaled", {FillMethod::Radial360, 1, 2, false}, unscaled, rim(unscaled, true, true, true, true, tint)},
        {"three quarters from the top, anticlockwise",
         {FillMethod::Radial360, 0.75f, 2, false},
         unscaled,
         rim(unscaled, false, true, true, true, tint)},
        {"a quarter from the top, clockwise, scaled",
         {FillMethod::Radial360, 0.25f, 2, true},
         scaled,
         rim(scaled, true, false, false, false, tint)},
        {"just over half from the top, anticlockwise, scaled",
         {FillMethod::Radial360, 0.55f, 2, false},
         scaled,
         rim(scaled, false, false, true, true, tint)},
        {"a tenth, scaled", {FillMethod::Radial360, 0.1f, 2, false}, scaled, rim(scaled, false, false, false, false, tint)},
        {"nothing", {FillMethod::Radial360, 0, 2, false}, scaled, rim(scaled, false, false, false, false, tint)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = SquareList();
        DrawSprite ring;
        ring.image = ringPath;
        ring.dest = c.dest;
        ring.color = tint;
        DrawList whole = list;
        whole.Add(ring);
        ring.fill = c.fill;
        list.Add(ring);
        Surface copied, plain;
        for (int frame = 0; frame < 3; ++frame) {  // scaled pictures from the second frame
            plain = headless.Draw(whole);
            copied = headless.Draw(list);
        }
        ExpectProbes(copied.get(), c.probes, 4);
        // Every pixel is the whole sprite's, placed as a plain copy of it is, or not drawn.
        int neither = 0, kept = 0;
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 400; ++x) {
                const Rgba a = PixelAt(copied.get(), x, y), b = PixelAt(plain.get(), x, y);
                const bool same = std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
                kept += same && !Near(a, Background, 3);
                neither += !same && !Near(a, Background, 2);
            }
        }
        EXPECT_EQ(neither, 0);
        if (c.fill.amount >= 1) {
            EXPECT_EQ(DifferentPixels(copied.get(), plain.get()), 0);
        } else if (c.fill.amount <= 0) {
            EXPECT_EQ(kept, 0);
        } else {
            EXPECT_GT(kept, 0);
        }
    }
}

// A plain sprite drawn at another size is scaled once per size and then copied: from the frame
// after its size first showed, the picture is the one the renderer's scaled textures draw,
// at fractional places and sizes, through a clip and beside a size that changes every frame.
TEST_F(SdlRenderTest, ScaledSpritesCopiedFromTheirScaledPicturesDrawTheSameFrame) {
    Headless headless(400, 400);
    const std::string iconPath = folder.File("round.png");
    // Red grows with x and blue with y, so a picture sampled slightly off its place changes colour
    // across the disc and not just at its rim. The right half is translucent to test blending.
    WritePng(iconPath, 48, 48, [](int x, int y) {
        const int dx = x - 24, dy = y - 24;
        return dx * dx + dy * dy < 576 ? Color(0.2f + x / 60.0f, 0.7f, y / 48.0f, x < 24 ? 1.0f : 0.6f) : Color::Clear();
    });
    // Everything but the last sprite is the same from frame to frame, so those sizes can be reused
    // while the last one asks for a new size each time.
    auto frameList = [&](float growing) {
        DrawList list = SquareList();
        list.Add(DrawSolidRect{{0, 0, 400, 100}, ButtonBlue});
        DrawSprite icon;
        icon.image = iconPath;
        // These sizes shrink, stretch unevenly at fractional places, double, and halve at a
        // half-pixel position.
        for (const DrawRect dest : {DrawRect{10, 10, 30, 30}, DrawRect{60.6f, 20.3f, 71.7f, 35.2f},
                                    DrawRect{150, 150, 96, 96}, DrawRect{250.5f, 10, 24, 24}}) {
            icon.dest = dest;
            list.Add(icon);
        }
        icon.source = {0, 0, 24, 48};  // the left half, stretched
        icon.dest = {20, 300, 60, 80};
        list.Add(icon);
        // An empty source stands for the whole picture; without this the sprites below would still
        // draw the left half.
        icon.source = {};
        list.Add(DrawPushClip{{300, 200, 50, 200}});
        icon.dest = {280, 250, 64, 64};  // partly outside the clip
        list.Add(icon);
        list.Add(DrawPopClip{});
        icon.dest = {100, 250, growing, growing};  // a scale tween
        list.Add(icon);
        return list;
    };
    // Kept outside the loop, as is the headless backend, so both carry what they have prepared
    // from one frame to the next.
    SdlRenderer throughTextures(headless.backend->Renderer().Renderer(), headless.backend->Text());
    // The first frame shows each size for the first time. The later two cover the frames in which
    // a scaled picture made earlier can be copied.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // Gives sizes of 40, 43.5 and 47, so no frame repeats the last sprite's size.
        const DrawList list = frameList(40.0f + static_cast<float>(frame) * 3.5f);
        Surface copied = headless.Draw(list);
        throughTextures.Draw(list);
        Surface textured(throughTextures.ReadPixels());
        // At the clip's edge the renderer scales from a source cut to the clip, which moves its
        // samples by a fraction of a pixel there; the whole picture cut does not.
        EXPECT_EQ(DifferentPixels(copied.get(), textured.get(), 300), 0);
        // What the clip hides stays hidden.
        EXPECT_TRUE(Near(PixelAt(copied.get(), 290, 280), Background));
        // The icon spans 280 to 344 and the clip begins at 300: x = 320 is inside both and must
        // show the disc, while 290 above is inside the icon alone.
        EXPECT_FALSE(Near(PixelAt(copied.get(), 320, 280), Background, 20));
    }
}

// A failed load has to be remembered, or the same error would be logged in every frame.
TEST_F(SdlRenderTest, AMissingImageIsLoggedOnceAndDrawsNothing) {
    Headless headless(400, 400);
    ConsoleCapture console;
    DrawList list = SquareList();
    DrawSprite missing;
    missing.image = folder.File("no-such.png");
    // Covers the whole canvas, so anything drawn in its place would show up in the ink search.
    missing.dest = {0, 0, 400, 400};
    list.Add(missing);
    Surface first = headless.Draw(list);
    Surface second = headless.Draw(list);
    EXPECT_FALSE(InkBounds(second.get(), {0, 0, 400, 400}, Background));
    int errors = 0;
    // Counts the lines that name the file, adding 1 for each match; two frames were drawn, so
    // logging on every frame would give 2.
    for (const auto& line : console.Lines()) errors += line.text.find("no-such.png") != std::string::npos;
    EXPECT_EQ(errors, 1);
}

TEST_F(SdlRenderTest, AJpegPictureDrawsAsAPngDoes) {
    // Downloaded pictures may be JPEG: a red one with a JPEG's own rounding of its colour.
    const std::string path = folder.File("banner.jpg");
    Surface red(SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(red.get(), nullptr, SDL_MapRGBA(red->format, 220, 40, 40, 255));
    // JPEG loses some colour accuracy even for a flat picture, which is why the probes below allow
    // 12 per channel.
    ASSERT_EQ(IMG_SaveJPG(red.get(), path.c_str(), 90), 0) << IMG_GetError();

    Headless headless(400, 400);
    DrawList list = SquareList();
    DrawSprite banner;
    banner.image = path;
    banner.dest = {100, 100, 200, 200};
    list.Add(banner);
    Surface frame = headless.Draw(list);
    ExpectProbes(frame.get(), {{200, 200, SpriteRed}, {50, 50, Background}}, 12);
}

// The list is wrong in both ways: a pop with nothing pushed, then a push that is never popped.
// Drawing has to get through both and log each.
TEST_F(SdlRenderTest, UnbalancedClipsAreRepairedAndLogged) {
    Headless headless(400, 400);
    ConsoleCapture console;
    DrawList list = SquareList();
    list.Add(DrawPopClip{});
    list.Add(DrawPushClip{{0, 0, 10, 10}});
    Surface first = headless.Draw(list);
    EXPECT_TRUE(console.Contains("PopClip without a PushClip"));
    EXPECT_TRUE(console.Contains("still pushed"));
    // The next frame starts unclipped.
    DrawList next = SquareList();
    // Lies well outside the 10 x 10 clip left open above, so it would be invisible if that clip
    // carried over into this frame.
    next.Add(DrawSolidRect{{300, 300, 50, 50}, Color::White()});
    Surface second = headless.Draw(next);
    EXPECT_TRUE(Near(PixelAt(second.get(), 320, 320), Color::White()));
}

}  // namespace

// Measures the letters without an effect first, then checks that a shadow or an outline adds
// pixels around them while the letters' own edges stay put.
TEST_F(SdlRenderTest, ShadowsAndOutlinesLieUnderTheLettersWithoutMovingThem) {
    Headless headless;
    const DrawRect rect{100, 200, 880, 200};
    const Color shadowColor = Color::FromRGBA8(200, 30, 30);
    // Draws the label with the given effect and returns, for white and then for the colour in the
    // second argument, the pixel counts, the lowest rows and the leftmost columns.
    auto inkOf = [&](const TextEffect& effect, Color ignored) {
        DrawList list;
        list.clearColor = Background;
        DrawText label = Label(OfflineLabel, rect, 80);
        label.effect = effect;
        list.Add(label);
        Surface frame = headless.Draw(list);
        int effectPixels = 0, whitePixels = 0;
        // The starting values are the opposite extremes, so the first match replaces them. A
        // colour that is not found leaves 0 as its lowest row and 1080 as its leftmost column.
        int lowestEffect = 0, lowestWhite = 0, leftmostEffect = 1080, leftmostWhite = 1080;
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 1080; ++x) {
                const Rgba p = PixelAt(frame.get(), x, y);
                // White is tested first and a pixel counts for one colour at most. Smoothed edge
                // pixels lying between two colours may match neither, which is why the comparisons
                // below allow 1 or 2 pixels.
                if (Near(p, Color::White(), 30)) {
                    ++whitePixels;
                    lowestWhite = std::max(lowestWhite, y);
                    leftmostWhite = std::min(leftmostWhite, x);
                } else if (Near(p, ignored, 30)) {
                    ++effectPixels;
                    lowestEffect = std::max(lowestEffect, y);
                    leftmostEffect = std::min(leftmostEffect, x);
                }
            }
        }
        return std::tuple{whitePixels, effectPixels, lowestWhite, lowestEffect, leftmostWhite, leftmostEffect};
    };
    const auto [plainWhite, plainEffect, plainLowest, unused1, plainLeft, unused2] = inkOf({}, shadowColor);
    // Shows that the effect's colour does not appear by itself, so pixels found later come from
    // the effect.
    EXPECT_EQ(plainEffect, 0);

    TextEffect shadow;
    shadow.kind = TextEffect::Kind::Shadow;
    shadow.color = shadowColor;
    // A positive y moves the shadow down the screen, by 8 pixels.
    shadow.offset = {0, 8};
    // The fifth value is the leftmost white column, so shadowLeft measures the letters and not the
    // shadow. In the outline's list below, outlineLeft is the sixth value and measures the effect.
    const auto [shadowWhite, shadowPixels, shadowLowestWhite, shadowLowest, shadowLeft, unused3] =
        inkOf(shadow, shadowColor);
    EXPECT_GT(shadowPixels, 500);
    EXPECT_NEAR(shadowLowestWhite, plainLowest, 1);  // the letters stay where they were
    EXPECT_NEAR(shadowLeft, plainLeft, 1);
    EXPECT_NEAR(shadowLowest, plainLowest + 8, 2);   // the shadow falls below them

    TextEffect outline;
    outline.kind = TextEffect::Kind::Outline;
    outline.color = shadowColor;
    // The outline grows 5 pixels on every side, so its left end should be 5 less than the letters'
    // and its lowest row 5 more.
    outline.size = 5;
    const auto [outlineWhite, outlinePixels, outlineLowestWhite, outlineLowest, outlineLeftWhite, outlineLeft] =
        inkOf(outline, shadowColor);
    EXPECT_GT(outlinePixels, 1000);
    EXPECT_NEAR(outlineLeftWhite, plainLeft, 1);
    EXPECT_NEAR(outlineLeft, plainLeft - 5, 2);  // the outline reaches past the letters
    EXPECT_NEAR(outlineLowest, plainLowest + 5, 2);
    // The outline must lie under the letters: drawn over them, it would cover much of the white,
    // so at least half of the plain count has to remain.
    EXPECT_GT(outlineWhite, plainWhite / 2);
}

// A label growing and shrinking (a pulsing banner) passes through font sizes between whole
// pixels: sizes that round to one pixel size share one picture unless the label wraps, where
// the lines break at its own size.
TEST_F(SdlRenderTest, LabelsOfSizesThatRoundToOnePixelSizeShareOnePicture) {
    Headless headless;
    auto drawAt = [&](float fontSize, bool wrap, bool outlined = false) {
        DrawList list;
        list.clearColor = Background;
        DrawText label = Label(OfflineLabel, offlineRect, fontSize);
        label.wrap = wrap;
        if (outlined) {
            // An outline scaled with the font, as a pulsing label's is.
            label.effect.kind = TextEffect::Kind::Outline;
            label.effect.size = fontSize * 10.2f / 64.1f;
        }
        list.Add(label);
        return headless.Draw(list);
    };
    headless.backend->Text().Clear();
    Surface first = drawAt(64.1f, false);
    Surface second = drawAt(64.4f, false);
    EXPECT_EQ(headless.backend->Text().CachedLabels(), 1u);
    for (int y = static_cast<int>(offlineRect.y); y < static_cast<int>(offlineRect.Bottom()); y += 3)
        for (int x = static_cast<int>(offlineRect.x); x < static_cast<int>(offlineRect.Right()); x += 3) {
            const Rgba a = PixelAt(first.get(), x, y), b = PixelAt(second.get(), x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
    drawAt(64.6f, false);  // rounds to the next pixel size
    EXPECT_EQ(headless.backend->Text().CachedLabels(), 2u);

    // An outline whose size lands its copies on the same whole pixels draws the same picture.
    headless.backend->Text().Clear();
    first = drawAt(64.1f, false, true);
    second = drawAt(64.4f, false, true);
    EXPECT_EQ(headless.backend->Text().CachedLabels(), 1u);
    for (int y = static_cast<int>(offlineRect.y); y < static_cast<int>(offlineRect.Bottom()); y += 3)
        for (int x = static_cast<int>(offlineRect.x); x < static_cast<int>(offlineRect.Right()); x += 3) {
            const Rgba a = PixelAt(first.get(), x, y), b = PixelAt(second.get(), x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << "," << y;
        }
    drawAt(80.0f, false, true);  // a wider outline and a larger font
    EXPECT_EQ(headless.backend->Text().CachedLabels(), 2u);

    headless.backend->Text().Clear();
    drawAt(64.1f, true);
    drawAt(64.4f, true);
    EXPECT_EQ(headless.backend->Text().CachedLabels(), 2u);
}
