#pragma once
// The board's templates in the asset catalogue: the board view itself ("PemtarPresenter") and
// the pieces it makes (dots, drawn lines, line touch targets, box fills, badges, hint lines),
// and the seat pieces (SeatTemplates.h).
#include "engine/assets/AssetCatalogue.h"

namespace BoardTemplateKeys {
inline constexpr const char* Board = "PemtarPresenter";
inline constexpr const char* Dot = "DotPresenter";
inline constexpr const char* Line = "LinePresenter";
inline constexpr const char* LineCollider = "LineCollider";
inline constexpr const char* Box = "BoxPresenter";
inline constexpr const char* Badge = "BadgePresenter";
inline constexpr const char* HintLine = "HintLine";
}  // namespace BoardTemplateKeys

void RegisterBoardTemplates(AssetCatalogue& catalogue);
