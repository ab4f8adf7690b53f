/*
 * Reads the four seat colours from the theme's palette on first use and keeps them for the rest of
 * the run. Each colour that is missing or malformed stays white on its own, without affecting the
 * others.
 */
#include "board/BoardPalette.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"

namespace {

std::optional<Color> ParseHex(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    const auto byte = [&](size_t at) {
        // Two hex digits from the given position: "#FF8000" gives 255, 128, 0 and full alpha.
        // Characters that are not hex read as 0 instead of being rejected.
        return static_cast<uint8_t>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16));
    };
    return Color::FromRGBA8(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
}

std::array<Color, 4> Load() {
    std::array<Color, 4> seats{Color::White(), Color::White(), Color::White(), Color::White()};
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) return seats;
    // Blocks the first caller until the theme is loaded.
    auto theme = catalogue->LoadDataAsync<nlohmann::json>("UiTheme").WaitForCompletion();
    const char* names[] = {"seatRed", "seatBlue", "seatGreen", "seatYellow"};
    for (size_t i = 0; i < seats.size(); ++i) {
        std::optional<Color> colour;
        if (theme && theme->contains("palette") && (*theme)["palette"].value(names[i], std::string()).size()) {
            colour = ParseHex((*theme)["palette"].value(names[i], std::string()));
        }
        if (colour) seats[i] = *colour;
        else GlobalLogger::LogWarning(std::string("BoardPalette: the palette has no ") + names[i]);
    }
    return seats;
}

}  // namespace

Color BoardPalette::Seat(int index) {
    // Loaded once: if the catalogue is absent at the first call, the seats stay white from then
    // on.
    static const std::array<Color, 4> seats = Load();
    return index >= 0 && index < 4 ? seats[static_cast<size_t>(index)] : Color::White();
}
