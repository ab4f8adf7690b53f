#pragma once
// What the probe of the stored last match found at login.
#include <cstdint>

enum class MatchJoinAttemptErrorType : int32_t { None = 0, MatchClosed = 1, InsufficientHealth = 2, OK = 3 };
