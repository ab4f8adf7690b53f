#pragma once
// The look of every screen as data (assets/data/UiTheme.json): the palette, text styles (size,
// weight, colour, shadow or outline), corner radii, spacing and the nine-slice frames by sprite
// key. Screens name these entries; no screen holds a colour of its own. A name the theme lacks
// is logged once and shown in a loud colour, so it is seen rather than hidden.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Color.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Text.h"

struct UiTextStyle {
    float size = 36;
    bool bold = false;
    std::string color = "text";  // a palette name
    float lineSpacing = 1;       // multiplies the font's line height
    TextEffect effect;            // its colour comes from effectColor
    std::string effectColor;      // a palette name
};

class UiTheme {
public:
    std::map<std::string, Color, std::less<>> palette;
    std::map<std::string, UiTextStyle, std::less<>> textStyles;
    std::map<std::string, float, std::less<>> radii;
    std::map<std::string, float, std::less<>> spacing;
    std::map<std::string, std::string, std::less<>> frames;

    // The theme of the current asset catalogue, read once ("UiTheme"); an empty theme where there
    // is no catalogue or the file cannot be read (logged).
    [[nodiscard]] static const UiTheme& Current();
    // Forgets the loaded theme, so the next Current() reads it again.
    static void Reload();

    [[nodiscard]] Color Colour(std::string_view name) const;
    [[nodiscard]] const UiTextStyle& Style(std::string_view name) const;
    [[nodiscard]] float Radius(std::string_view name) const;
    [[nodiscard]] float Space(std::string_view name) const;
    // The sprite key of a frame ("card" -> "UI/DialogCard").
    [[nodiscard]] const std::string& Frame(std::string_view name) const;

    // Sets size, weight, colour and effect of a label from a style.
    void Apply(Text& text, std::string_view style) const;

    // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
    static bool ParseColour(std::string_view text, Color& out);
};

void from_json(const nlohmann::json& json, UiTheme& theme);
