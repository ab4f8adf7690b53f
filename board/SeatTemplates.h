#pragma once
// The seat pieces' templates in the asset catalogue: the fold animation a seat plays when its
// player folds a turn.
class AssetCatalogue;

namespace SeatTemplateKeys {
inline constexpr const char* FoldAnimation = "FoldAnimation";
}  // namespace SeatTemplateKeys

void RegisterSeatTemplates(AssetCatalogue& catalogue);
