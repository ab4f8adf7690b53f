// NakamaManager's developer announcements: the procedure that lists the public and special
// ones after login, the personal ones that arrive as notifications, and the ids the player has
// seen, mirrored in a text file of the data folder.
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/files/FileUtils.h"
#include "framework/core/GlobalLogger.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

Task<std::string> NakamaManager::GetDeveloperAnnouncementDataJson() {
    return CallRpcPayload(BackendRPCId::RPCIdGetDeveloperAnnouncementData, std::nullopt);
}

DeveloperAnnouncements NakamaManager::DeveloperAnnouncementDataJson(const std::string& text) {
    // A reply that is no JSON object is read as no announcements rather than as an error.
    return DeveloperAnnouncementRules::Parse(text).value_or(DeveloperAnnouncements{true, {}});
}

Task<void> NakamaManager::GetDeveloperAnnouncementData() {
    std::weak_ptr<NakamaManager> weak = weak_from_this();
    const std::string payload = co_await GetDeveloperAnnouncementDataJson();
    auto self = weak.lock();
    if (!self) co_return;
    // A reply that is no JSON object (a proxy's error page) tells nothing: the lists stay.
    const auto reply = DeveloperAnnouncementRules::Parse(payload);
    if (!reply) {
        GlobalLogger::LogWarning("developer announcements: the reply is no JSON object; the lists are kept");
        co_return;
    }
    const int64_t level = selfNakamaUserData ? selfNakamaUserData->Level : 0;
    // The personal ones collected from notifications go too: each login starts afresh.
    auto built = DeveloperAnnouncementRules::Build(*reply, level);
    PublicDeveloperAnnouncements = std::move(built.Public);
    SpecialDeveloperAnnouncements = std::move(built.Special);
    PersonalDeveloperAnnouncements = {};
}

bool NakamaManager::AddPersonalDeveloperAnnouncement(const std::string& notificationId, const std::string& content) {
    auto announcement = DeveloperAnnouncementRules::ParseOne(content);
    if (!announcement) {
        GlobalLogger::LogWarning("personal announcement " + notificationId + ": its content is no JSON object");
        return false;
    }
    announcement->ID = notificationId;
    return PersonalDeveloperAnnouncements.TryAdd(notificationId, *announcement);
}

DeveloperAnnouncementCollections NakamaManager::DeveloperAnnouncementCollectionsNow() const {
    return {PublicDeveloperAnnouncements, SpecialDeveloperAnnouncements, PersonalDeveloperAnnouncements};
}

std::vector<std::string> NakamaManager::SeenDeveloperAnnouncements() {
    auto text = FileUtils::ReadTextData(kSeenDeveloperAnnouncementsFile);
    if (!text || text->empty()) return seenDeveloperAnnouncements;
    if (auto ids = DeveloperAnnouncementRules::ParseSeen(*text)) {
        seenDeveloperAnnouncements = std::move(*ids);
    } else {
        GlobalLogger::LogWarning("the seen announcements file holds no list of ids; the list in memory is kept");
    }
    return seenDeveloperAnnouncements;
}

void NakamaManager::SeenDeveloperAnnouncements(const std::vector<std::string>& ids) {
    seenDeveloperAnnouncements.insert(seenDeveloperAnnouncements.end(), ids.begin(), ids.end());
    FileUtils::WriteData(DeveloperAnnouncementRules::WriteSeen(seenDeveloperAnnouncements), kSeenDeveloperAnnouncementsFile);
}
