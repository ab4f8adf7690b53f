#pragma once
// One row of the invitation dialog: the friend, whether an invitation to them is on record, and
// their presence when the row was made.
#include <utility>

#include "server/FriendData.h"

struct PartyInviteItemData {
    FriendData friendData;
    bool isInvited = false;
    FriendStatus status = FriendStatus::Offline;

    PartyInviteItemData() = default;
    PartyInviteItemData(FriendData data, bool invited, FriendStatus current)
        : friendData(std::move(data)), isInvited(invited), status(current) {}
};
