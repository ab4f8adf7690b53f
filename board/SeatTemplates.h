#pragma once
// The seat pieces' templates in the asset catalogue: the fold animation a seat plays when its
// player folds a turn, the player bar with its four seats, and the default pack's sticker.
class AssetCatalogue;

namespace SeatTemplateKeys {
inline constexpr const char* FoldAnimation = "FoldAnimation";
inline constexpr const char* DefaultSticker = "Sticker_Default";
}  // namespace SeatTemplateKeys

void RegisterSeatTemplates(AssetCatalogue& catalogue);
// The player bar's part of it (AvatarContollerTemplate.cpp).
void RegisterPlayerBarTemplates(AssetCatalogue& catalogue);
