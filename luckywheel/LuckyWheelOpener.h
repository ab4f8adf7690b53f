#pragma once
// Opens the wheel as its two openers do: every screen and dialog closed first, the wheel opened
// on its own and set up with the opener's close action. Below the opening level a short note
// says which level opens it. Offline nothing opens.
#include <cstdint>
#include <functional>

namespace LuckyWheelOpener {

// The player's level as the facade last read it; 0 when unknown.
[[nodiscard]] int32_t PlayerLevel();
[[nodiscard]] bool IsOnline();
void Open(std::function<void()> closeAction);

}  // namespace LuckyWheelOpener
