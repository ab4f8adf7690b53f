#pragma once
// An arena: a kind of online match, with its seats, board, mode, entry fee and rewards. Its name
// has the form seats_boxes_mode ("4_8_2"), and every feature finds the arena by that name.
#include <cstdint>
#include <string>
#include <vector>

#include "match/ArenaTypeEnum.h"
#include "server/CurrencyData.h"
#include "server/VirtualCurrency.h"

struct ArenaItem {
    std::string name;
    ArenaTypeEnum arenaType = ArenaTypeEnum::Normal;
    int32_t boxCount = 0;     // the board is boxCount by boxCount boxes
    int32_t playerCount = 0;  // 2 or 4 seats
    CurrencyData feeCurrencyData;
    std::vector<VirtualCurrency> virtualCurrencyWinnerFirst;
    std::vector<VirtualCurrency> virtualCurrencyWinnerSecond;
    std::vector<VirtualCurrency> virtualCurrencyLooser;
};
