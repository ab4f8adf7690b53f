#pragma once
// The side a chat bubble sits on: the player's own messages on the right, everybody else's on
// the left.
#include <cstdint>

enum class ChatPersonTypeEnum : int32_t { Left = -1, Right = 1 };
