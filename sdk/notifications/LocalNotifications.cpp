#include "sdk/notifications/LocalNotifications.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/storage/AtomicFile.h"

namespace {

int64_t ToSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromSeconds(int64_t s) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(s));
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::filesystem::path file, Now now)
    : file(std::move(file)), now(now ? std::move(now) : Now([] { return std::chrono::system_clock::now(); })) {
    Load();
}

void DesktopNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
    std::erase_if(groups, [&](const auto& g) { return g.id == group.id; });
    groups.push_back(group);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::erase_if(channels, [&](const auto& c) { return c.id == channel.id; });
    channels.push_back(channel);
}

int DesktopNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    int id = nextId++;
    pending.push_back({id, channelId, notification});
    Store();
    return id;
}

NotificationStatus DesktopNotifications::CheckScheduleStatus(int id) const {
    if (std::any_of(pending.begin(), pending.end(), [id](const Pending& p) { return p.id == id; })) {
        return NotificationStatus::Scheduled;
    }
    if (std::find(delivered.begin(), delivered.end(), id) != delivered.end()) return NotificationStatus::Delivered;
    return NotificationStatus::Unknown;
}

void DesktopNotifications::CancelNotification(int id) {
    auto before = pending.size();
    std::erase_if(pending, [id](const Pending& p) { return p.id == id; });
    if (pending.size() != before) Store();
}

void DesktopNotifications::SetNotificationReceivedHandler(std::function<void(const DeliveredNotification&)> handler) {
    onReceived = std::move(handler);
}

int DesktopNotifications::Poll() {
    auto current = now();
    std::vector<Pending> due;
    for (const auto& p : pending) {
        if (p.notification.fireTime <= current) due.push_back(p);
    }
    if (due.empty()) return 0;
    std::erase_if(pending, [&](const Pending& p) { return p.notification.fireTime <= current; });
    for (const auto& p : due) delivered.push_back(p.id);
    Store();
    for (const auto& p : due) {
        if (onReceived) onReceived({p.id, p.notification.title, p.notification.text, p.channel});
    }
    return static_cast<int>(due.size());
}

void DesktopNotifications::Load() {
    if (file.empty() || !std::filesystem::exists(file)) return;
    std::ifstream in(file);
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Console::Warning("notifications: " + file.string() + " cannot be read; starting with no pending reminders");
        return;
    }
    nextId = std::max(1, doc.value("next_id", 1));
    if (!doc.contains("pending") || !doc["pending"].is_array()) return;
    for (const auto& item : doc["pending"]) {
        if (!item.is_object()) continue;
        Pending p;
        p.id = item.value("id", 0);
        if (p.id <= 0) continue;
        p.channel = item.value("channel", std::string());
        p.notification.title = item.value("title", std::string());
        p.notification.text = item.value("text", std::string());
        p.notification.smallIcon = item.value("small_icon", std::string());
        p.notification.largeIcon = item.value("large_icon", std::string());
        p.notification.fireTime = FromSeconds(item.value("fire_time", int64_t{0}));
        nextId = std::max(nextId, p.id + 1);
        pending.push_back(std::move(p));
    }
}

void DesktopNotifications::Store() const {
    if (file.empty()) return;
    nlohmann::json doc;
    doc["next_id"] = nextId;
    doc["pending"] = nlohmann::json::array();
    for (const auto& p : pending) {
        doc["pending"].push_back({{"id", p.id},
                                  {"channel", p.channel},
                                  {"title", p.notification.title},
                                  {"text", p.notification.text},
                                  {"small_icon", p.notification.smallIcon},
                                  {"large_icon", p.notification.largeIcon},
                                  {"fire_time", ToSeconds(p.notification.fireTime)}});
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (auto saved = AtomicFile::Replace(file, doc.dump()); !saved) {
        Console::Warning("notifications: cannot write " + file.string() + ": " + saved.error);
    }
}
