#pragma once
// Where the game is found in each store: its web page (the update notice) and the store app's
// rating page (the rating prompt). Built from the build's market and the game's package
// identifier only, so nothing from outside decides what is opened.
#include <optional>
#include <string>

#include "framework/settings/Market.h"
#include "sdk/external/ExternalApps.h"

namespace StorePages {
inline constexpr const char* kPackageId = "com.vorlane.pemtar";

// The game's page on the market's web site; none for a market without one.
[[nodiscard]] std::optional<std::string> WebPage(Market market);
// The intent that opens the store app's rating page; none for a market without one.
[[nodiscard]] std::optional<AppIntent> RatingIntent(Market market);
// The build's market, from the scene's build configuration (Website when there is none).
[[nodiscard]] Market BuildMarket();
}  // namespace StorePages
