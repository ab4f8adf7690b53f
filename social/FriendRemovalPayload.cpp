/*
 * Fills the two parts of a friend-removal notification and writes them out as one JSON object.
 */
#include "social/FriendRemovalPayload.h"

#include <utility>

#include <nlohmann/json.hpp>

FriendRemovalPayload::FriendRemovalPayload(std::string senderUserId, std::string receiverUserId)
    : nakamaRPCSenderReceiverPayload(std::move(senderUserId), std::move(receiverUserId)) {
    // Assigned in the body because contentJson, declared last, has its text only once all members
    // are initialised.
    nakamaRPCNotificationPayload = NakamaRPCNotificationPayload("FriendRemovalPayload", contentJson, kFriendRemovalCode, true);
}

std::string FriendRemovalPayload::ToJsonPayload() const {
    nlohmann::ordered_json json;
    json["nakamaRPCSenderReceiverPayload"] = nakamaRPCSenderReceiverPayload;
    json["nakamaRPCNotificationPayload"] = nakamaRPCNotificationPayload;
    return json.dump();
}
