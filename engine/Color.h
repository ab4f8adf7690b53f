/*
 * A plain value type, usable in constant expressions; nothing here clamps, so channels outside 0
 * to 1 pass through unchanged.
 */
#pragma once
// The engine's colour: four float channels, each 0 to 1.
#include <cstdint>

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color FromRGBA8(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255) {
        // Dividing by 255 rather than 256 makes the full byte exactly 1; 51 gives 0.2.
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // From 0.2 to 0.6, t = 0.5 gives 0.4 and t = 2 gives 1.0. Alpha is blended separately, without
    // weighting the colour channels.
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;

    // The engine's named colours.
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Cyan() { return {0, 1, 1, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    // Its colour channels are black, so a Lerp from white to this darkens as it fades.
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
