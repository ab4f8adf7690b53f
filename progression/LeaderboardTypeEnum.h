#pragma once
// The three coin leaderboards, one per period; each is reset by the server at its period's end.
#include <cstdint>

enum class LeaderboardTypeEnum : int32_t { Weekly = 0, Monthly = 1, Seasonal = 2 };
