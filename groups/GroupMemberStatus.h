#pragma once
// A member's role in a group.
#include <cstdint>

enum class GroupMemberStatus : int32_t { SuperAdmin = 0, Admin = 1, Member = 2, JoinRequest = 3, None = 4 };
