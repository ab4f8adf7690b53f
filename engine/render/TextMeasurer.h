#pragma once
// Measuring text for layout. The UI layer asks the installed measurer for a label's size and
// line breaks; the SDL backend installs one backed by the real fonts, and where none is
// installed (headless tests) an approximate one answers with fixed advances per character.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a label is set; shared by measuring and drawing so both break lines the same way.
struct TextStyle {
    float fontSize = 36;       // pixels of the reference canvas
    bool bold = false;
    bool richText = true;      // <color=#rrggbb>...</color> tags are markup, not text
    bool persianDigits = false;  // show 0-9 as Persian digits
    bool rightToLeft = true;   // paragraph direction; UI labels are Persian
    float lineSpacing = 1;     // multiplies the font's line height
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// One laid-out line: a byte range of the plain text (markup removed, digits mapped) and its
// width in pixels.
struct TextLineSpan {
    size_t begin = 0;
    size_t end = 0;
    float width = 0;
};

struct TextMetrics {
    float width = 0;   // the widest line
    float height = 0;  // lines x line height
    std::vector<TextLineSpan> lines;
    std::string plainText;  // what the line ranges index
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // maxWidth <= 0: no wrapping, lines end only at '\n'. A word longer than maxWidth is
    // broken between characters.
    [[nodiscard]] virtual TextMetrics Measure(std::string_view text, const TextStyle& style, float maxWidth) = 0;
    [[nodiscard]] virtual float LineHeight(const TextStyle& style) = 0;

    // The installed measurer, or the approximate one when none is installed.
    [[nodiscard]] static TextMeasurer& Current();
};

// Installs a measurer for its own lifetime; the previous one comes back when it ends.
class TextMeasurerInstallation {
public:
    explicit TextMeasurerInstallation(TextMeasurer& measurer);
    ~TextMeasurerInstallation();
    TextMeasurerInstallation(const TextMeasurerInstallation&) = delete;
    TextMeasurerInstallation& operator=(const TextMeasurerInstallation&) = delete;

private:
    TextMeasurer* previous;
};

// Fixed advances: 0.5 x font size per character (0.3 for a space), line height 1.3 x font
// size. Good enough for layout in tests; never used to draw.
class ApproximateTextMeasurer final : public TextMeasurer {
public:
    [[nodiscard]] TextMetrics Measure(std::string_view text, const TextStyle& style, float maxWidth) override;
    [[nodiscard]] float LineHeight(const TextStyle& style) override;
};
