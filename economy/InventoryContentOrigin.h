#pragma once
// Where a cosmetic's preview is shown: a sticker moves everywhere except on a grid card.
#include <cstdint>

enum class InventoryContentOrigin : int32_t {
    CosmeticItemPresenter = 0,    // a card of a cosmetics grid or picker
    MatchResultRewardItem = 1,    // a reward of the match result screen
    Popup_ShopInventoryItem = 2,  // the cosmetic's buy dialog
};
