#pragma once
// The online gate of the whole interface.
#include <cstdint>

enum class PemtarClientState : int32_t { None = 0, Online = 1, Offline = 2 };
