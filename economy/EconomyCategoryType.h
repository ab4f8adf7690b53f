#pragma once
// The server's three store lists.
#include <cstdint>

enum class EconomyCategoryType : int32_t { Shop = 0, Inventory = 1, Offer = 2 };
