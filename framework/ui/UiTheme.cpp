/*
 * Reads the theme from JSON, holds the one for the current asset catalogue and answers lookups by
 * name. Current() loads on first use and again after Reload() or a change of catalogue root. Text
 * styles store palette names, not colours, and Apply() resolves them when a label is styled. A
 * lookup that finds nothing logs a warning once and returns a fallback, so callers need no check.
 */
#include "framework/ui/UiTheme.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/Console.h"
#include "engine/JsonNumber.h"
#include "engine/assets/AssetCatalogue.h"

namespace {

// What a missing entry shows: loud on purpose.
constexpr Color kMissingColour = Color(1, 0, 1, 1);

// The theme in use and the root it came from; a null theme means that nothing has been loaded yet.
struct LoadedTheme {
    std::filesystem::path root;
    std::shared_ptr<const UiTheme> theme;
};

LoadedTheme& Loaded() {
    static LoadedTheme loaded;
    return loaded;
}

// Remembers each kind and name for the life of the process. Reload() does not clear this, so a
// name still absent after a reload is not logged again.
void WarnOnce(std::string_view kind, std::string_view name) {
    static std::set<std::string, std::less<>> warned;
    std::string key = std::string(kind) + ":" + std::string(name);
    if (!warned.insert(key).second) return;
    Console::Warning("UiTheme: no " + std::string(kind) + " \"" + std::string(name) + "\"");
}

// The value of one hex digit in either case, or -1 for another character, which ParseColour()
// takes as a failure.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The members of an object-valued entry (none when it is absent).
template <typename F>
void ForEachMember(const nlohmann::json& json, const char* key, F&& each) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_object()) return;
    for (auto it = found->begin(); it != found->end(); ++it) each(it.key(), it.value());
}

}  // namespace

// `out` is written only on success, so a caller's colour survives a failed parse.
bool UiTheme::ParseColour(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    uint8_t channels[4] = {0, 0, 0, 255};
    // Seven characters give three rounds and nine give four. In "#FF800040" round 1 reads
    // characters 3 and 4, '8' and '0', for 8 * 16 + 0 = 128, and round 3 sets alpha to 64.
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        const int high = Hex(text[1 + 2 * i]), low = Hex(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    out = Color::FromRGBA8(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Found by the JSON library through argument-dependent lookup, so it must stay in the namespace of
// UiTheme. A malformed entry throws, while an absent section just leaves its map alone.
void from_json(const nlohmann::json& json, UiTheme& theme) {
    ForEachMember(json, "palette", [&](const std::string& name, const nlohmann::json& value) {
        Color colour;
        if (!value.is_string() || !UiTheme::ParseColour(value.get<std::string>(), colour)) {
            throw std::runtime_error("palette colour \"" + name + "\" is no #RRGGBB[AA]");
        }
        theme.palette[name] = colour;
    });
    ForEachMember(json, "textStyles", [&](const std::string& name, const nlohmann::json& value) {
        UiTextStyle style;
        style.size = JsonValueOr(value, "size", style.size);
        style.bold = value.value("bold", false);
        // Kept as a name and not checked here, so a style may use a colour that the palette lacks;
        // that shows only when the style is applied.
        style.color = value.value("color", style.color);
        style.lineSpacing = JsonValueOr(value, "lineSpacing", style.lineSpacing);
        if (value.contains("effect")) {
            const auto& effect = value.at("effect");
            const std::string kind = effect.value("kind", "shadow");
            // Any kind other than "outline" becomes a shadow. Without an "effect" entry the style
            // keeps its default effect.
            style.effect.kind = kind == "outline" ? TextEffect::Kind::Outline : TextEffect::Kind::Shadow;
            style.effectColor = effect.value("color", "shadow");
            if (effect.contains("offset")) {
                style.effect.offset = {JsonNumberAs<float>(effect.at("offset").at(0), "offset"), JsonNumberAs<float>(effect.at("offset").at(1), "offset")};
            }
            style.effect.size = JsonValueOr(effect, "size", style.effect.size);
        }
        theme.textStyles[name] = style;
    });
    ForEachMember(json, "radii", [&](const std::string& name, const nlohmann::json& value) { theme.radii[name] = JsonNumberAs<float>(value, name); });
    ForEachMember(json, "spacing", [&](const std::string& name, const nlohmann::json& value) { theme.spacing[name] = JsonNumberAs<float>(value, name); });
    ForEachMember(json, "frames", [&](const std::string& name, const nlohmann::json& value) { theme.frames[name] = value.get<std::string>(); });
}

// The reference points into the held theme, so fetch it anew rather than keep it across a Reload()
// or a change of catalogue.
const UiTheme& UiTheme::Current() {
    static const UiTheme empty;
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) return empty;
    auto& loaded = Loaded();
    if (!loaded.theme || loaded.root != catalogue->Root()) {
        loaded.root = catalogue->Root();
        loaded.theme = catalogue->LoadDataAsync<UiTheme>("UiTheme").WaitForCompletion();
        // A failed load is stored as an empty theme, so the file is not tried again on each call,
        // only after Reload() or a change of root.
        if (!loaded.theme) loaded.theme = std::make_shared<const UiTheme>();
    }
    return *loaded.theme;
}

void UiTheme::Reload() { Loaded() = {}; }

Color UiTheme::Colour(std::string_view name) const {
    if (auto found = palette.find(name); found != palette.end()) return found->second;
    WarnOnce("colour", name);
    return kMissingColour;
}

// The fallback is static because a reference is returned; it carries the defaults of UiTextStyle,
// such as size 36.
const UiTextStyle& UiTheme::Style(std::string_view name) const {
    static const UiTextStyle fallback;
    if (auto found = textStyles.find(name); found != textStyles.end()) return found->second;
    WarnOnce("text style", name);
    return fallback;
}

float UiTheme::Radius(std::string_view name) const {
    if (auto found = radii.find(name); found != radii.end()) return found->second;
    WarnOnce("radius", name);
    return 0;
}

float UiTheme::Space(std::string_view name) const {
    if (auto found = spacing.find(name); found != spacing.end()) return found->second;
    WarnOnce("spacing", name);
    return 0;
}

const std::string& UiTheme::Frame(std::string_view name) const {
    static const std::string none;
    if (auto found = frames.find(name); found != frames.end()) return found->second;
    WarnOnce("frame", name);
    return none;
}

void UiTheme::Apply(Text& text, std::string_view styleName) const {
    const UiTextStyle& style = Style(styleName);
    text.fontSize = style.size;
    text.bold = style.bold;
    text.color = Colour(style.color);
    text.lineSpacing = style.lineSpacing;
    text.effect = style.effect;
    // Comes after the effect is copied, as that copy would overwrite the colour. Skipping the
    // lookup for a style with no effect avoids a warning about a colour name it never set.
    if (style.effect.kind != TextEffect::Kind::None) text.effect.color = Colour(style.effectColor);
}
