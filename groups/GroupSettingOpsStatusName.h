/*
 * Pairs each status with its declared name in a compile-time table and leaves the lookup to a
 * shared helper.
 */
#pragma once
// The declared names of GroupSettingOpsStatus, for log lines.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"
#include "groups/GroupSettingOpsStatus.h"

[[nodiscard]] inline std::string MemberName(GroupSettingOpsStatus value) {
    using S = GroupSettingOpsStatus;
    // A status added to the enum needs a pair here and a larger count.
    static constexpr std::array<std::pair<S, std::string_view>, 6> names{{
        {S::Success, "Success"}, {S::NameConflict, "NameConflict"}, {S::NakamaRPCError, "NakamaRPCError"},
        {S::AlreadyHasGroup, "AlreadyHasGroup"}, {S::SessionNull, "SessionNull"}, {S::ErrorInRPC, "ErrorInRPC"},
    }};
    return detail::MemberNameFrom(value, names);
}
