#pragma once
// Local notifications: channels, scheduled notifications with ids, their status, cancelling,
// and a handler for notifications delivered while the app runs.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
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
    // Called for each notification that comes due while the app runs; pass {} to clear.
    virtual void SetNotificationReceivedHandler(std::function<void(const DeliveredNotification&)> handler) = 0;
};

// The desktop stand-in: pending notifications are kept in a JSON file (so they survive restarts
// as the phone's do); Poll delivers the due ones to the handler, and the app shows them.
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
    void SetNotificationReceivedHandler(std::function<void(const DeliveredNotification&)> handler) override;

    // Delivers every pending notification whose time has come; returns how many.
    int Poll();

    struct Pending {
        int id = 0;
        std::string channel;
        LocalNotification notification;
    };
    const std::vector<Pending>& PendingNotifications() const { return pending; }
    const std::vector<NotificationChannel>& Channels() const { return channels; }

private:
    void Load();
    void Store() const;

    std::filesystem::path file;
    Now now;
    int nextId = 1;
    std::vector<Pending> pending;
    std::vector<int> delivered;
    std::vector<NotificationChannelGroup> groups;
    std::vector<NotificationChannel> channels;
    std::function<void(const DeliveredNotification&)> onReceived;
};
