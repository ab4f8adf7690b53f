#pragma once
// One cached mutual friend: the friend edge as the server lists it and the presence last heard
// for that friend (Offline until one arrives).
#include <string>
#include <utility>

#include "sdk/nakama/NakamaApiTypes.h"
#include "social/FriendStatus.h"

struct FriendData {
    ::Friend Friend;
    FriendStatus Status = FriendStatus::Offline;

    FriendData() = default;
    // Implicit, so that a friend record can stand where a cached entry is expected.
    FriendData(::Friend record, FriendStatus status = FriendStatus::Offline)  // NOLINT(google-explicit-constructor)
        : Friend(std::move(record)), Status(status) {}

    [[nodiscard]] const std::string& FriendUserId() const { return Friend.user.id; }
};
