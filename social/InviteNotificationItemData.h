#pragma once
// One received party invitation as the inbox lists it: the invitation's content and the
// notification that carried it. The sender id is the one the server set; the profile is the one
// the inviter wrote into the invitation.
#include <string>

#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaUserData.h"

struct InviteNotificationItemData {
    NakamaUserData nakamaUserData;
    std::string ArenaName;
    std::string partyId;
    NakamaTimePoint notificationCreateTime{};  // kept, never shown
    std::string notificationId;
    std::string notificationSenderId;
};

// The alerts tab's row kind, and the record beside the friend-request row; neither has a source.
struct AlertNotificationItemData {
    std::string text;
};

struct RequestNotificationItemData {
    std::string avatarProfileTypeName;
    std::string name;
    int32_t level = 0;
    bool isInvited = false;
};
