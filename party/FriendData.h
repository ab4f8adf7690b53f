#pragma once
// A mutual friend as the party's invitation dialog shows it: the server's friend record and the
// presence last heard for that friend.
#include "sdk/nakama/NakamaApiTypes.h"
#include "social/FriendStatus.h"

struct FriendData {
    Friend friendRecord;
    FriendStatus status = FriendStatus::Offline;
};
