#pragma once
// How a turn's pick ended.
#include <cstdint>
#include <string_view>

enum class DoneActionType : int32_t {
    Clicked = 0,        // a line was chosen
    TimerFinished = 1,  // the turn time ran out
};

[[nodiscard]] constexpr std::string_view DoneActionTypeName(DoneActionType action) {
    return action == DoneActionType::TimerFinished ? "TimerFinished" : "Clicked";
}
