// NakamaManager's presence section: the player's own status on the socket.
#include <memory>
#include <optional>
#include <string>

#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"

Task<void> NakamaManager::UpdateSelfStatus(FriendStatus status) {
    if (!IsConnected || !socket || !socket->IsConnected()) co_return;
    if (lastSelfStatus == status) co_return;
    lastSelfStatus = status;
    // The socket is held here, so the send finishes even when a reset drops this facade.
    std::shared_ptr<NakamaSocket> sending = socket;
    std::optional<std::string> name = MemberName(status);
    auto result = co_await sending->UpdateStatus(std::move(name));
    result.ValueOrThrow();
}
