#pragma once
// Local notifications: channels, scheduled notifications with ids, their status, cancelling,
// and a handler for notifications delivered while the app runs.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct NotificationChannelGroup {
    std::string id;
    std::string name;
};

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;
    int importance = 3;  // 4 is high
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::chrono::system_clock::time_point fireTime;
};

struct DeliveredNotification {
    int id = 0;
    std::string title;
    std::string text;
    std::string channel;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered };

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    virtual void RegisterChannelGroup(const NotificationChannelGroup& group) = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules the notification and returns its id (positive).
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual NotificationStatus CheckScheduleStatus(int id) const = 0;
    virtual void CancelNotification(int id) = 0;
    // Schedules the notification as the one pending notification of `key`: the pending one of
    // that key and, when it is pending, `alsoCancel` (an id the caller kept elsewhere) are
    // cancelled in the same step, so whatever happens to the process there is never more than
    // one of them. Returns the new id.
    virtual int ReplaceNotification(std::string_view key, const LocalNotification& notification,
                                    const std::string& channelId, int alsoCancel) = 0;
    // The id of the pending notification of `key`; -1 when there is none.
    virtual int PendingIdOf(std::string_view key) const = 0;
    // Called for each notification that comes due while the app runs; pass {} to clear.
    virtual void SetNotificationReceivedHandler(std::function<void(const DeliveredNotification&)> handler) = 0;
};

// The desktop stand-in: pending notifications are kept in a JSON file (so they survive restarts
// as the phone's do); Poll delivers the due ones to the handler, and the app shows them. Each
// change is one atomic rewrite of the file, so a pending notification, its key and the next id
// are one record: a crash leaves the file as it was before the change or after it. A file that
// cannot be read is moved aside (notifications.json.unreadable-TIME) and the list starts empty;
// temporaries of a write a crash interrupted are removed when the file is loaded.
class DesktopNotifications final : public ILocalNotifications {
public:
    using Now = std::function<std::chrono::system_clock::time_point()>;
    // `file` empty: nothing is kept on disk (tests). `now` empty: the system clock.
    explicit DesktopNotifications(std::filesystem::path file, Now now = {});

    void RegisterChannelGroup(const NotificationChannelGroup& group) override;
    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;
    NotificationStatus CheckScheduleStatus(int id) const override;
    void CancelNotification(int id) override;
    int ReplaceNotification(std::string_view key, const LocalNotification& notification, const std::string& channelId,
                            int alsoCancel) override;
    int PendingIdOf(std::string_view key) const override;
    void SetNotificationReceivedHandler(std::function<void(const DeliveredNotification&)> handler) override;

    // Delivers every pending notification whose time has come; returns how many.
    int Poll();

    struct Pending {
        int id = 0;
        std::string channel;
        LocalNotification notification;
        std::string key;  // empty: scheduled without one (SendNotification, or an older file)
    };
    const std::vector<Pending>& PendingNotifications() const { return pending; }
    const std::vector<NotificationChannel>& Channels() const { return channels; }

private:
    void Load();
    void Store() const;
    // The next id: they count up from 1 and start again from 1 before they would overflow,
    // passing over those still pending.
    int TakeId();

    std::filesystem::path file;
    Now now;
    int nextId = 1;
    std::vector<Pending> pending;
    std::vector<int> delivered;
    std::vector<NotificationChannelGroup> groups;
    std::vector<NotificationChannel> channels;
    std::function<void(const DeliveredNotification&)> onReceived;
};
