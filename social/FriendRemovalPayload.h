#pragma once
// The body of "send_custom_notification" that tells a removed friend: who removes whom, and the
// persistent notification (code 202) the server stores for the removed player.
#include <string>

#include "server/NakamaRPCPayloads.h"

struct FriendRemovalPayload {
    static constexpr int32_t kFriendRemovalCode = 202;

    NakamaRPCSenderReceiverPayload nakamaRPCSenderReceiverPayload;
    NakamaRPCNotificationPayload nakamaRPCNotificationPayload;

    FriendRemovalPayload(std::string senderUserId, std::string receiverUserId);

    // {"nakamaRPCSenderReceiverPayload": {...}, "nakamaRPCNotificationPayload": {...}}, compact.
    [[nodiscard]] std::string ToJsonPayload() const;

private:
    // The content the receiver's client finds; the blank before the type name is what the
    // receivers have always been sent.
    std::string contentJson = R"({ "type" : " FriendRemovalPayload" })";
};
