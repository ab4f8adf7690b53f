#pragma once
// The game server's relay of one notification from one player to another ("send_party_invite",
// "send_custom_notification"): the body names the receiver and the notification, the server
// stores it for the receiver and pushes it to its socket. Each relay sends only its own code,
// and the sender is always the caller, whatever the body says.
#include <cstdint>

#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "tests/support/TestServer.h"

class TestServerRealtime;

namespace TestServerRelay {
// Stores the notification for `userId` and pushes it when that user has a socket; its id.
std::string Deliver(TestServer& server, TestServerRealtime& realtime, const std::string& userId, Notification note);
// The relay of a {"nakamaRPCSenderReceiverPayload": ..., "nakamaRPCNotificationPayload": ...}
// body: {"status": true}, or a refusal for another code, a missing receiver or a bad body.
[[nodiscard]] TestRpcReply Relay(TestServer& server, TestServerRealtime& realtime, const TestRpcCall& call, int32_t code);
}  // namespace TestServerRelay
