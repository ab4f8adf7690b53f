#pragma once
// The kinds of rewarded ad; each has its own placement on each network.
#include <array>
#include <cstdint>
#include <string>

enum class AdType : int32_t { Gem = 1, DailyCoin = 2, LuckyWheel = 3 };

// In the order the networks' placements are listed and searched.
inline constexpr std::array<AdType, 3> kAdTypes{AdType::Gem, AdType::DailyCoin, AdType::LuckyWheel};

[[nodiscard]] inline std::string AdTypeName(AdType type) {
    switch (type) {
        case AdType::Gem: return "Gem";
        case AdType::DailyCoin: return "DailyCoin";
        case AdType::LuckyWheel: return "LuckyWheel";
    }
    return std::to_string(static_cast<int32_t>(type));
}
