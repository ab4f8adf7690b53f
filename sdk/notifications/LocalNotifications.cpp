/*
 * Keeps the list of pending reminders in memory and mirrors it to a JSON file. The constructor
 * loads the file, scheduling and cancelling change the list and then store it, and Poll moves due
 * entries from the list to the delivered ids before it calls the handler. Channels, groups and
 * delivered ids live in memory alone, so they are gone after a restart. Time passes here only
 * through Poll: without calls to it, a due reminder stays pending.
 */
#include "sdk/notifications/LocalNotifications.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/storage/AtomicFile.h"

namespace {

// Drops the fraction of a second, so a reminder for 10.9 s is stored as 10 and may come due
// slightly earlier after a restart.
int64_t ToSeconds(std::chrono::system_clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// A time read from the file: clock ticks are nanoseconds, so seconds past about 292 years from
// 1970 would overflow them; such a time is held at the edge of the clock's range.
std::chrono::system_clock::time_point FromSeconds(int64_t s) {
    using Clock = std::chrono::system_clock;
    // One second inside the clock's last whole second, which leaves room for the conversion to
    // ticks at both ends of the range.
    constexpr auto kLimit =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch()).count() - 1;
    return Clock::time_point(std::chrono::seconds(std::clamp<int64_t>(s, -kLimit, kLimit)));
}

// Fields of a file that anything may have happened to: a field of the wrong type reads as missing.
int64_t NumberField(const nlohmann::json& item, const char* name, int64_t missing) {
    const auto it = item.find(name);
    // A number written with a fraction, such as 12.0, is no integer to the JSON library and reads
    // as missing too.
    if (it == item.end() || !it->is_number_integer()) return missing;
    return it->get<int64_t>();
}

std::string TextField(const nlohmann::json& item, const char* name) {
    const auto it = item.find(name);
    return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts 1 up to one below the largest int, so that adding 1 to an accepted id cannot overflow.
// Zero, negative and larger values give `missing`, as a wrong type does.
int IdField(const nlohmann::json& item, const char* name, int missing) {
    const int64_t value = NumberField(item, name, missing);
    return value > 0 && value < std::numeric_limits<int>::max() ? static_cast<int>(value) : missing;
}

}  // namespace

// Reminders that came due while the app was closed are loaded as pending like the rest; the first
// Poll delivers them, which leaves time to set a handler after construction.
DesktopNotifications::DesktopNotifications(std::filesystem::path file, Now now)
    : file(std::move(file)), now(now ? std::move(now) : Now([] { return std::chrono::system_clock::now(); })) {
    Load();
}

// Registering an id again replaces the earlier entry and puts the new one at the end of the list.
// Nothing is written to the file, so registration has to be repeated at each start.
void DesktopNotifications::RegisterChannelGroup(const NotificationChannelGroup& group) {
    std::erase_if(groups, [&](const auto& g) { return g.id == group.id; });
    groups.push_back(group);
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    std::erase_if(channels, [&](const auto& c) { return c.id == channel.id; });
    channels.push_back(channel);
}

int DesktopNotifications::SendNotification(const LocalNotification& notification, const std::string& channelId) {
    const int id = TakeId();
    // The key stays empty, so PendingIdOf does not find this one, and a later ReplaceNotification
    // can remove it by id or by equal content.
    pending.push_back({id, channelId, notification, {}});
    Store();
    return id;
}

int DesktopNotifications::ReplaceNotification(std::string_view key, const LocalNotification& notification,
                                              const std::string& channelId, int alsoCancel) {
    // Taken while the old reminders are still pending, so the new id differs from those about to
    // be removed and a caller can tell them apart.
    const int id = TakeId();
    std::erase_if(pending, [&](const Pending& p) {
        // An empty key matches nothing here; otherwise a replacement without a key would remove
        // every reminder scheduled without one.
        if (p.id == alsoCancel || (!key.empty() && p.key == key)) return true;
        // Copies of this very notification that a version keeping its ids elsewhere could leave
        // behind when it was stopped between its two writes.
        return p.key.empty() && p.channel == channelId && p.notification.title == notification.title &&
               p.notification.text == notification.text;
    });
    pending.push_back({id, channelId, notification, std::string(key)});
    // The removal and the addition reach the disk in this single write; storing between them would
    // let a crash lose the reminder.
    Store();
    return id;
}

// Changes `nextId` in memory only, so callers store afterwards. With `nextId` at 1 and ids 1 and 2
// pending, it passes over both, returns 3 and leaves 4 as the next.
int DesktopNotifications::TakeId() {
    for (;;) {
        if (nextId <= 0 || nextId == std::numeric_limits<int>::max()) nextId = 1;
        const int id = nextId++;
        if (std::none_of(pending.begin(), pending.end(), [id](const Pending& p) { return p.id == id; })) return id;
    }
}

int DesktopNotifications::PendingIdOf(std::string_view key) const {
    for (const auto& p : pending) {
        // Reminders without a key share the empty one, so asking for an empty key gives -1, not
        // the first of them.
        if (!key.empty() && p.key == key) return p.id;
    }
    return -1;
}

// Pending is looked at first because ids can come round again: an id delivered earlier and now
// reused is reported as Scheduled. A cancelled id, or one delivered before a restart, is Unknown.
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
    // An id that is not pending changes nothing, so the file is not rewritten.
    if (pending.size() != before) Store();
}

void DesktopNotifications::SetNotificationReceivedHandler(std::function<void(const DeliveredNotification&)> handler) {
    onReceived = std::move(handler);
}

int DesktopNotifications::Poll() {
    // Read once, so both passes below use the same time and pick the same reminders. One due
    // exactly now counts as due.
    auto current = now();
    std::vector<Pending> due;
    for (const auto& p : pending) {
        if (p.notification.fireTime <= current) due.push_back(p);
    }
    if (due.empty()) return 0;
    std::erase_if(pending, [&](const Pending& p) { return p.notification.fireTime <= current; });
    for (const auto& p : due) delivered.push_back(p.id);
    // Stored before the handler runs: a crash inside the handler does not bring the reminders back
    // at the next start. The loop below walks its own copy, so a handler may schedule or cancel
    // without disturbing it.
    Store();
    for (const auto& p : due) {
        if (onReceived) onReceived({p.id, p.notification.title, p.notification.text, p.channel});
    }
    return static_cast<int>(due.size());
}

void DesktopNotifications::Load() {
    if (file.empty()) return;
    AtomicFile::RemoveLeftovers(file);
    const FileRead read = AtomicFile::Read(file);
    // No file yet is the normal first start: the list stays empty, ids begin at 1 and there is no
    // warning.
    if (read.state == FileRead::State::Missing) return;
    // The parser is told not to throw and returns a discarded value on bad text. A failed read is
    // given the same value, so both take the branch below.
    auto doc = read.state == FileRead::State::Read ? nlohmann::json::parse(read.bytes, nullptr, false)
                                                   : nlohmann::json(nlohmann::json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        std::string error;
        const auto aside = AtomicFile::MoveAside(file, "unreadable", &error);
        Console::Warning("notifications: " + file.string() + " cannot be read" +
                         (aside ? "; kept it as " + aside->string() : " (" + error + ")") +
                         "; starting with no pending reminders");
        return;
    }
    nextId = IdField(doc, "next_id", 1);
    if (!doc.contains("pending") || !doc["pending"].is_array()) return;
    for (const auto& item : doc["pending"]) {
        if (!item.is_object()) continue;
        Pending p;
        // Zero stands for a missing or unusable id, and such an item is skipped.
        p.id = IdField(item, "id", 0);
        // An id taken twice (a file edited by hand) keeps its first reminder: a cancel or a
        // status asks for one.
        if (p.id <= 0 || std::any_of(pending.begin(), pending.end(), [&](const Pending& q) { return q.id == p.id; })) {
            continue;
        }
        p.channel = TextField(item, "channel");
        p.notification.title = TextField(item, "title");
        p.notification.text = TextField(item, "text");
        p.notification.smallIcon = TextField(item, "small_icon");
        p.notification.largeIcon = TextField(item, "large_icon");
        // Without a usable time the reminder gets the start of 1970, so with the system clock the
        // next Poll delivers it.
        p.notification.fireTime = FromSeconds(NumberField(item, "fire_time", 0));
        p.key = TextField(item, "key");
        // Keeps the counter above the loaded ids even when "next_id" is missing or too low: 2 in
        // the file with a pending id 7 gives 8.
        nextId = std::max(nextId, p.id + 1);
        pending.push_back(std::move(p));
    }
}

// Writes the whole list each time. A failed write gives a warning and leaves the list in memory as
// it is, so the next change tries again with everything.
void DesktopNotifications::Store() const {
    if (file.empty()) return;
    nlohmann::json doc;
    doc["next_id"] = nextId;
    doc["pending"] = nlohmann::json::array();
    for (const auto& p : pending) {
        auto& item = doc["pending"].emplace_back(nlohmann::json{{"id", p.id},
                                  {"channel", p.channel},
                                  {"title", p.notification.title},
                                  {"text", p.notification.text},
                                  {"small_icon", p.notification.smallIcon},
                                  {"large_icon", p.notification.largeIcon},
                                  {"fire_time", ToSeconds(p.notification.fireTime)}});
        // Left out when empty; Load reads a missing key back as an empty one.
        if (!p.key.empty()) item["key"] = p.key;
    }
    std::error_code ec;
    // The error is not looked at here: what gets reported is the result of the write below.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (auto saved = AtomicFile::Replace(file, doc.dump()); !saved) {
        Console::Warning("notifications: cannot write " + file.string() + ": " + saved.error);
    }
}
