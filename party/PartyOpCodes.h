#pragma once
// The codes of a party's data messages; on the wire a message's 64-bit op code. Codes the
// client never sends (PartyData, PartyCurrentMembersData, the full-party match notices) are
// known but carry nothing.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

enum class PartyOpCodes : int32_t {
    None = 0,
    StartPartyMatchMaker = 1,
    PartyData = 3,
    SendMessage = 4,
    ReadyStatus = 5,
    NotReadyStatus = 6,
    ReadyStatusAlert = 7,
    PartyCurrentMembersData = 8,
    PartyLeaderLeftMatchmaking = 300,
    PartyMemberLeftMatchmaking = 301,
    FullPartyMatchCreated = 500,
    FullPartyMatchJoined = 501,
    LeaderKickedMember = 600,
    CreatedFullMatch = 700,
};

namespace detail {
inline constexpr std::array<std::pair<PartyOpCodes, std::string_view>, 14> kPartyOpCodeNames{{
    {PartyOpCodes::None, "None"},
    {PartyOpCodes::StartPartyMatchMaker, "StartPartyMatchMaker"},
    {PartyOpCodes::PartyData, "PartyData"},
    {PartyOpCodes::SendMessage, "SendMessage"},
    {PartyOpCodes::ReadyStatus, "ReadyStatus"},
    {PartyOpCodes::NotReadyStatus, "NotReadyStatus"},
    {PartyOpCodes::ReadyStatusAlert, "ReadyStatusAlert"},
    {PartyOpCodes::PartyCurrentMembersData, "PartyCurrentMembersData"},
    {PartyOpCodes::PartyLeaderLeftMatchmaking, "PartyLeaderLeftMatchmaking"},
    {PartyOpCodes::PartyMemberLeftMatchmaking, "PartyMemberLeftMatchmaking"},
    {PartyOpCodes::FullPartyMatchCreated, "FullPartyMatchCreated"},
    {PartyOpCodes::FullPartyMatchJoined, "FullPartyMatchJoined"},
    {PartyOpCodes::LeaderKickedMember, "LeaderKickedMember"},
    {PartyOpCodes::CreatedFullMatch, "CreatedFullMatch"},
}};
}  // namespace detail

[[nodiscard]] inline std::string MemberName(PartyOpCodes value) {
    return detail::MemberNameFrom(value, detail::kPartyOpCodeNames);
}

// Whether a wire code is a member of the enumeration.
[[nodiscard]] inline bool IsPartyOpCode(int64_t code) {
    for (const auto& [member, name] : detail::kPartyOpCodeNames) {
        if (static_cast<int64_t>(member) == code) return true;
    }
    return false;
}

[[nodiscard]] constexpr int64_t ToNumber(PartyOpCodes code) { return static_cast<int64_t>(code); }
