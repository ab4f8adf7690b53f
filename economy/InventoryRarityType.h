#pragma once
// A cosmetic's rarity. The server's integer is taken as it comes, so other values occur.
#include <cstdint>

enum class InventoryRarityType : int32_t { Standard = 0, Rare = 1, Epic = 2, Legendary = 3 };
