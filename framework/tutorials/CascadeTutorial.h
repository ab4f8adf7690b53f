#pragma once
// The one-page tutorials made of steps; each name is the catalogue key of its data asset.
#include <cstdint>
#include <string_view>

enum class CascadeTutorial : int32_t { VoiceChat = 0, CashReward = 1 };

[[nodiscard]] constexpr std::string_view CascadeTutorialName(CascadeTutorial tutorial) {
    switch (tutorial) {
        case CascadeTutorial::VoiceChat: return "VoiceChat";
        case CascadeTutorial::CashReward: return "CashReward";
    }
    return "";
}
