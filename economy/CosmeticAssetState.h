#pragma once
#include <cstdint>

// How a cosmetic shows in a list: locked, owned, the one in use, or owned but not choosable.
enum class CosmeticAssetState : int32_t { Locked = 0, UnLocked = 1, Selected = 2, UnLockedNotSelectable = 3 };
