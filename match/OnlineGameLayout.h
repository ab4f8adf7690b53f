#pragma once
// The pieces of the online match screen's layout that stand on their own: the versus layer with
// its player cards, and the score bar of the arena for teams.
#include "framework/ui/Ui.h"

class PlayerGetReadyController;
class TeamScoreController;

namespace OnlineGameLayout {

// Slot centres from the top (card space, y up), where the cards slide in from and where they go
// when the game starts.
inline constexpr float kSlotY[4] = {600, 200, -200, -600};
inline constexpr float kCardStartX = 1250;
inline constexpr float kGoneY[4] = {1700, 1700, -1700, -1700};

// The cards, the title and the cancellation mark stretched over `parent`.
PlayerGetReadyController& BuildVersus(Ui parent);
// The bar of two team totals, `parent`'s child pinned at the top.
TeamScoreController& BuildTeamScoreBar(Ui parent);

}  // namespace OnlineGameLayout
