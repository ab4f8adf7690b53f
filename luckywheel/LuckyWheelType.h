#pragma once
// The spin the wheel screen offers: the free one earned by a rewarded ad, or one bought with coins.
#include <cstdint>
#include <string_view>

enum class LuckyWheelType : int32_t { Free = 1, Paid = 2 };

[[nodiscard]] constexpr std::string_view LuckyWheelTypeName(LuckyWheelType type) {
    return type == LuckyWheelType::Free ? "Free" : "Paid";
}
