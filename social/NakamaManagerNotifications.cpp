// NakamaManager's notification store, the client's side: the received party invitations rebuilt
// from the first page, and the two inbox markers kept on the phone.
#include <memory>
#include <string>
#include <utility>

#include "engine/storage/StoredSettings.h"
#include "server/NakamaManager.h"
#include "social/PartyInvitationContent.h"

namespace {

std::string Marker(const std::string& key) { return StoredSettings::Shared().GetString(key); }

void SetMarker(const std::string& key, const std::optional<std::string>& value) {
    StoredSettings::Shared().SetString(key, value.value_or(""));
    (void)StoredSettings::Shared().Save();
}

}  // namespace

Task<void> NakamaManager::FetchPartyInviteNotifications(int32_t pageSize) {
    // Emptied before the wait: an invitation that arrives meanwhile is stored by the live
    // handler and survives the rebuild.
    receivedPartyInviteDictionary.clear();
    std::weak_ptr<NakamaManager> me = weak_from_this();
    auto listing = GetListOfNotifications(pageSize);
    const auto page = co_await std::move(listing);
    auto self = me.lock();
    if (!self) co_return;
    for (const auto& notification : page) {
        if (notification.code != PartyInvitationPayload::kPartyInvitationCode) continue;
        if (auto invitation = ReadPartyInvitation(notification.id, notification.content)) {
            self->receivedPartyInviteDictionary[notification.id] = {notification, std::move(*invitation)};
        }
    }
}

std::string NakamaManager::LastSeenInviteNotificationId() const { return Marker(kLastSeenNotificationId); }

void NakamaManager::LastSeenInviteNotificationId(const std::optional<std::string>& id) {
    SetMarker(kLastSeenNotificationId, id);
}

std::string NakamaManager::LastSeenFriendRequestNotificationUserID() const {
    return Marker(kLastSeenFriendRequestNotificationUserID);
}

void NakamaManager::LastSeenFriendRequestNotificationUserID(const std::optional<std::string>& userId) {
    SetMarker(kLastSeenFriendRequestNotificationUserID, userId);
}
