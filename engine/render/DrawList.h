#pragma once
// The render model: what the UI and world layers hand the backend each frame. A DrawList is
// an ordered list of commands, drawn first to last (painter's order), in pixels of the
// reference canvas (1080 x 1920 unless the list says otherwise), origin at the top-left
// corner, x to the right and y downwards. World objects arrive already projected through the
// camera. The backend scales the canvas to fit its window; nothing here knows about SDL.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Color.h"
#include "engine/render/ImagePath.h"
#include "engine/render/TextMeasurer.h"

struct DrawPoint {
    float x = 0, y = 0;
    friend constexpr bool operator==(const DrawPoint&, const DrawPoint&) = default;
};

struct DrawRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(const DrawRect&, const DrawRect&) = default;
};

// How much of an image or rect is shown, the way a UI image's fill works. `origin` keeps the
// UI image's numbering: Horizontal 0 = from the left, 1 = from the right; Vertical 0 = from
// the bottom, 1 = from the top; Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct DrawFill {
    FillMethod method = FillMethod::None;
    float amount = 1;  // 0..1
    int origin = 0;
    bool clockwise = true;  // radial only
    friend bool operator==(const DrawFill&, const DrawFill&) = default;
};

// Edges in image pixels, for nine-slice images (corners kept, edges and centre stretched).
struct DrawBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool Empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    friend constexpr bool operator==(const DrawBorder&, const DrawBorder&) = default;
};

// An image, or part of one. `image` is a PNG file path as the asset catalogue resolved it; the
// backend loads each path once and keeps the texture.
struct DrawSprite {
    ImagePath image;
    DrawRect source;  // in image pixels; empty: the whole image
    DrawRect dest;    // where the unrotated image lands
    DrawPoint pivot{0.5f, 0.5f};  // rotation centre, 0..1 across dest from its top-left corner
    float rotationDegrees = 0;    // counter-clockwise as seen on screen
    Color color = Color::White();  // multiplies the image, alpha included
    bool flipX = false, flipY = false;
    DrawBorder slice;      // nine-slice borders; empty: stretched as a whole
    float sliceScale = 1;  // screen pixels per image pixel for the borders
    DrawFill fill;
    friend bool operator==(const DrawSprite&, const DrawSprite&) = default;
};

// A solid rectangle, optionally with rounded corners (radius in canvas pixels).
struct DrawSolidRect {
    DrawRect rect;
    Color color = Color::White();
    float cornerRadius = 0;
    DrawFill fill;
    friend bool operator==(const DrawSolidRect&, const DrawSolidRect&) = default;
};

// A straight line with square ends.
struct DrawLine {
    DrawPoint from, to;
    float width = 1;
    Color color = Color::White();
    friend bool operator==(const DrawLine&, const DrawLine&) = default;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A label's shadow or outline, drawn under its letters in one colour. Shadows fall by `offset`;
// outlines reach `size` pixels around every letter. Both are in the label's own pixels (the
// UI layer scales them with the font).
struct TextEffect {
    enum class Kind { None, Shadow, Outline };
    Kind kind = Kind::None;
    Color color = Color::Black();
    DrawPoint offset{0, 4};
    float size = 3;
    [[nodiscard]] constexpr bool Empty() const { return kind == Kind::None || color.a <= 0; }
    // How far the effect reaches past the letters, on any side.
    [[nodiscard]] constexpr float Reach() const {
        if (Empty()) return 0;
        if (kind == Kind::Outline) return size > 0 ? size : 0;
        const float x = offset.x < 0 ? -offset.x : offset.x, y = offset.y < 0 ? -offset.y : offset.y;
        return x > y ? x : y;
    }
    friend constexpr bool operator==(const TextEffect&, const TextEffect&) = default;
};

// A label. `text` is in logical order; the backend breaks, shapes and reorders it. Text that
// does not fit is not clipped (a PushClip does that), it runs past `rect`.
struct DrawText {
    std::string text;
    TextStyle style;
    Color color = Color::White();  // default colour; <color=#rrggbb> spans override it
    DrawRect rect;
    TextHAlign hAlign = TextHAlign::Right;
    TextVAlign vAlign = TextVAlign::Middle;
    bool wrap = true;  // break lines to rect.width; otherwise only at '\n'
    TextEffect effect;
    friend bool operator==(const DrawText&, const DrawText&) = default;
};

// Clips everything up to the matching PopClip to `rect` (intersected with the clip around it).
struct DrawPushClip {
    DrawRect rect;
    friend bool operator==(const DrawPushClip&, const DrawPushClip&) = default;
};
struct DrawPopClip {
    friend bool operator==(const DrawPopClip&, const DrawPopClip&) = default;
};

using DrawCommand = std::variant<DrawSprite, DrawSolidRect, DrawLine, DrawText, DrawPushClip, DrawPopClip>;

class DrawList {
public:
    static constexpr float ReferenceWidth = 1080;
    static constexpr float ReferenceHeight = 1920;

    float canvasWidth = ReferenceWidth;
    float canvasHeight = ReferenceHeight;
    Color clearColor = Color::Black();  // the camera's background

    template <typename T>
    T& Add(T command) {
        return std::get<T>(commands.emplace_back(std::move(command)));
    }
    const std::vector<DrawCommand>& Commands() const { return commands; }
    size_t Size() const { return commands.size(); }
    bool Empty() const { return commands.empty(); }
    void Clear() { commands.clear(); }
    void Reserve(size_t count) { commands.reserve(count); }
    // The same picture: every command and the canvas alike (a backend skips drawing it again).
    friend bool operator==(const DrawList&, const DrawList&) = default;

private:
    std::vector<DrawCommand> commands;
};
