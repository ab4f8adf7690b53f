// NakamaManager's notices to other players, sent by the server on the client's behalf: the
// removed friend is told through "send_custom_notification" over HTTP, a deleted group's
// members through "group_send_notification" over the socket.
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"
#include "social/FriendRemovalPayload.h"
#include "social/NakamaNotificationCode.h"

// Failures are not caught here: a lost login or a refused call throws to the caller, and
// RemoveFriendByUserId catches it there. The body is built before the first wait, and after the
// login arrives only local values are used, so the rest does not depend on the facade.
Task<void> NakamaManager::NotifyFriendRemoval(std::string userId) {
    FriendRemovalPayload payload(NakamaUserId, std::move(userId));
    const std::string body = payload.ToJsonPayload();
    GlobalLogger::Log("NotifyFriendRemoval payload.ToJsonPayload() : " + body);
    auto living = RequireLiveLogin(*this, "NotifyFriendRemoval");
    const NakamaLogin login = co_await std::move(living);
    auto calling = login.client->Rpc(login.session, CustomNotificationRPCId, body);
    auto reply = co_await std::move(calling);
    GlobalLogger::Log("NotifyFriendRemoval: " + std::move(reply).ValueOrThrow().payload);
}

Task<void> NakamaManager::NotifyGroupRemoval(std::string groupId) {
    // Without a session the sender stays empty, which never reaches the server because
    // SendGroupNotification returns at once in that case.
    const std::string sender = session ? session->UserId() : std::string();
    auto sending = SendGroupNotification(std::move(groupId), "Group Deleted", Code(NakamaNotificationCode::NotifyGroupRemoval),
                                         sender, true);
    co_await std::move(sending);
}

Task<void> NakamaManager::SendGroupNotification(std::string groupId, std::string subject, int32_t code,
                                                std::string senderId, bool persistent) {
    if (!session) co_return;
    nlohmann::ordered_json payload;
    payload["group_id"] = std::move(groupId);
    payload["subject"] = std::move(subject);
    // Set to an explicit empty object, since a default-constructed JSON value would be sent as
    // null.
    payload["content"] = nlohmann::ordered_json::object();
    payload["code"] = code;
    payload["sender_id"] = std::move(senderId);
    payload["persistent"] = persistent;
    // The notice is best effort: an ordinary failure is logged and the caller carries on as if it
    // had been sent.
    try {
        auto calling = CallRpc(BackendRPCId::RPCIdGroupSendNotification, std::move(payload));
        const auto reply = co_await std::move(calling);
        GlobalLogger::Log("SendGroupNotification rpc : " + reply.dump());
    } catch (const TaskCanceledError&) {
        // Cancellation is passed on, and this handler stands before the general one so that a
        // cancelled task is not logged and then treated as finished.
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::Log(e.what());
    }
}
