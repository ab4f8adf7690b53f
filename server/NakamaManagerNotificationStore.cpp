// NakamaManager's notification store on the server: the player's notifications listed one page
// at a time or all of them, all codes or one, and deleted by id. The login's fetch reads the
// referral-reward notices through it.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sdk/nakama/NakamaClient.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"

namespace {

// Every page from the start, keeping the records `keep` accepts. A listing ends at an empty
// page, at an empty cursor and at a cursor it was given before, so a server that keeps
// answering with a cursor cannot hold it.
template <typename Keep>
Task<std::vector<Notification>> AllPages(NakamaLogin login, int32_t pageSize, Keep keep) {
    std::vector<Notification> found;
    std::set<std::string> cursorsSeen;
    std::string cursor;
    while (true) {
        auto listing = login.client->ListNotifications(login.session, pageSize, cursor);
        auto listed = co_await std::move(listing);
        NotificationList page = std::move(listed).ValueOrThrow();
        if (page.notifications.empty()) break;
        for (auto& notification : page.notifications) {
            if (keep(notification)) found.push_back(std::move(notification));
        }
        if (page.cacheableCursor.empty() || !cursorsSeen.insert(page.cacheableCursor).second) break;
        cursor = std::move(page.cacheableCursor);
    }
    co_return found;
}

}  // namespace

Task<std::vector<Notification>> NakamaManager::GetListOfNotifications(int32_t pageSize) {
    auto living = RequireLiveLogin(*this, "notifications");
    const NakamaLogin login = co_await std::move(living);
    auto listing = login.client->ListNotifications(login.session, pageSize, "");
    auto page = co_await std::move(listing);
    co_return std::move(page).ValueOrThrow().notifications;
}

Task<std::vector<Notification>> NakamaManager::GetAllNotifications(int32_t pageSize) {
    auto living = RequireLiveLogin(*this, "notifications");
    NakamaLogin login = co_await std::move(living);
    auto listing = AllPages(std::move(login), pageSize, [](const Notification&) { return true; });
    co_return co_await std::move(listing);
}

Task<std::vector<Notification>> NakamaManager::GetAllNotificationsByCode(int32_t code, int32_t pageSize) {
    auto living = RequireLiveLogin(*this, "notifications");
    NakamaLogin login = co_await std::move(living);
    auto listing = AllPages(std::move(login), pageSize, [code](const Notification& n) { return n.code == code; });
    co_return co_await std::move(listing);
}

Task<void> NakamaManager::DeleteNotificationId(std::string notificationId) {
    std::vector<std::string> ids{std::move(notificationId)};
    return DeleteNotificationIds(std::move(ids));
}

Task<void> NakamaManager::DeleteNotificationIds(std::vector<std::string> notificationIds) {
    auto living = RequireLiveLogin(*this, "notifications");
    const NakamaLogin login = co_await std::move(living);
    auto deleting = login.client->DeleteNotifications(login.session, std::move(notificationIds));
    auto deleted = co_await std::move(deleting);
    std::move(deleted).ValueOrThrow();
}
