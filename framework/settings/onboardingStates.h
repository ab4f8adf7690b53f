/*
 * Numbers the funnel steps from 1 to 27 and gives the text of each through MemberName. Every name
 * is spelled twice, once in the enum and once as text in the table, and the text is what callers
 * receive. A new step therefore needs an enum member, a table row and a larger table size.
 */
#pragma once
// The steps of the first-session funnel. Each member's name is also the stored-settings key of
// its first-time flag, so the names stay as declared.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

// The numbers are written out and run without a gap, so 0 is no step. A member added at the end as
// 28 leaves the others as they are.
enum class onboardingStates : int32_t {
    DisplaySplash = 1,
    DisplayPrivacyTerms = 2,
    AcceptPrivacyTerms = 3,
    TutorialVideo = 4,
    DisplayMainPanel = 5,
    TapArenasButton = 6,
    DisplayMicrophonePermission = 7,
    SelectArenaIsfahan = 8,
    PromptShowInstructions = 9,
    TapMatchMake = 10,
    StartMatchMake = 11,
    FinishMatchMake = 12,
    DisplayBanners = 13,
    StartMatch = 14,
    Draw1stLine = 15,
    Draw5thLine = 16,
    CreateFirstBox = 17,
    CreateLastBox = 18,
    DisplayEndMatch = 19,
    DisplayMatchResult = 20,
    DisplayUpgradeLevelToLvl2 = 21,
    ReturnMainPanel = 22,
    // The spelling with "th" is repeated in the table, so the text for 24 is "Start3thMatch";
    // correcting it there would change the key.
    Start2ndMatch = 23,
    Start3thMatch = 24,
    Start4thMatch = 25,
    Start5thMatch = 26,
    Start6thMatch = 27,
};

[[nodiscard]] inline std::string MemberName(onboardingStates value) {
    using O = onboardingStates;
    // The size must equal the number of rows. One row too many does not compile, but one too few
    // does: the unfilled pair then holds the number 0 and an empty name.
    static constexpr std::array<std::pair<O, std::string_view>, 27> names{{
        {O::DisplaySplash, "DisplaySplash"},
        {O::DisplayPrivacyTerms, "DisplayPrivacyTerms"},
        {O::AcceptPrivacyTerms, "AcceptPrivacyTerms"},
        {O::TutorialVideo, "TutorialVideo"},
        {O::DisplayMainPanel, "DisplayMainPanel"},
        {O::TapArenasButton, "TapArenasButton"},
        {O::DisplayMicrophonePermission, "DisplayMicrophonePermission"},
        {O::SelectArenaIsfahan, "SelectArenaIsfahan"},
        {O::PromptShowInstructions, "PromptShowInstructions"},
        {O::TapMatchMake, "TapMatchMake"},
        {O::StartMatchMake, "StartMatchMake"},
        {O::FinishMatchMake, "FinishMatchMake"},
        {O::DisplayBanners, "DisplayBanners"},
        {O::StartMatch, "StartMatch"},
        {O::Draw1stLine, "Draw1stLine"},
        {O::Draw5thLine, "Draw5thLine"},
        {O::CreateFirstBox, "CreateFirstBox"},
        {O::CreateLastBox, "CreateLastBox"},
        {O::DisplayEndMatch, "DisplayEndMatch"},
        {O::DisplayMatchResult, "DisplayMatchResult"},
        {O::DisplayUpgradeLevelToLvl2, "DisplayUpgradeLevelToLvl2"},
        {O::ReturnMainPanel, "ReturnMainPanel"},
        {O::Start2ndMatch, "Start2ndMatch"},
        {O::Start3thMatch, "Start3thMatch"},
        {O::Start4thMatch, "Start4thMatch"},
        {O::Start5thMatch, "Start5thMatch"},
        {O::Start6thMatch, "Start6thMatch"},
    }};
    return detail::MemberNameFrom(value, names);
}
