#include "framework/platform/NotificationManager.h"

#include <array>
#include <memory>

#include "engine/MainLoop.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/PlatformServices.h"

namespace {

// The views own nothing; they point at string literals, which live as long as the program.
struct ReminderText {
    NotificationManager::Reminder kind;
    std::string_view idKey;
    std::string_view title;
    std::string_view text;
    std::string_view smallIcon;
    std::string_view largeIcon;
};

using R = NotificationManager::Reminder;

// Rows are found by kind, so their order is free except for the first, which TextOf falls back to.
// The idKey strings name values already stored on devices: with a changed key, Send no longer
// finds the id an earlier run saved. A new Reminder value needs a row here and a larger array
// size.
constexpr std::array<ReminderText, 10> kReminders{{
    {R::DayOne, "DAY_1_NOTIFICATION", "بیا Kessa بازی کن، دوست پیدا کن 🎲", "کلی جایزه منتظرته ☸️💰📺", "icon_small",
     "icon_large"},
    {R::DayThree, "DAY_3_NOTIFICATION", "هی، هنوز اینجا هستی؟ 🎮", "وقتشه برگردی و سرگرم بشی! 🔥", "icon_small",
     "icon_large"},
    {R::DaySeven, "DAY_7_NOTIFICATION", "کجایی رفیق؟ 😎",
     "دلمون برات تنگ شده! بیا دوباره بازی رو ادامه بده، منتظرتیم! 🎮✨", "icon_small", "icon_large"},
    {R::LuckyWheel, "LUCKYWHEEL_NOTIFICATION", "وقت چرخوندن گردونه شانس روزانهست! 🎉️",
     "شانس خودتو امتحان کن و جایزه ویژه بگیر! 🍀", "icon_small", "icon_large"},
    {R::WeeklyLeaderboard, "WEEKLY_LEADERBOARD_NOTIFICATION", "رقابت هفتگی شروع شد! 🔥",
     "بین برترینها باش و جایزه بگیر! بیا و رقابت رو از دست نده! 🎮✨", "icon_small", "icon_large"},
    {R::MonthlyLeaderboard, "MONTHLY_LEADERBOARD_NOTIFICATION", "یادت نره! ⏳",
     "رقابت ماهیانه شروع شده، جوایزشو از دست ندی! بیا و برنده شو! 🎮🎉", "icon_small", "icon_large"},
    {R::SeasonalLeaderboard, "SEASONAL_LEADERBOARD_NOTIFICATION", "یک فصل جدید، یک رقابت جدید! 🌟",
     "در رقابت فصلی شرکت کن و جایزه بگیر! بیا و شانس خودت رو امتحان کن! 🎮🔥", "icon_small", "icon_large"},
    {R::DailyReward, "DAILY_REWARD_NOTIFICATION", "جایزهات آمادهست! 🎉", "همین الان بیا داخل بازی و جایزتو بگیر! 🎮✨",
     "icon_small", "icon_large"},
    {R::ADReward, "AD_REWARD_NOTIFICATION", "جایزهات آمادهست! 🎉",
     "همین حالا جایزهات رو بگیر و یه بازی هیجانانگیز شروع کن! ⚡✨", "icon_small", "icon_large"},
    {R::DailyLoginReward, "LOGIN_REWARD_NOTIFICATION", "جایزه روزانه آماده شد ⏰", "جایزه امروزت آماده س، یادت نره بیای 🎁💰",
     "small", "large"},
}};

// Reminders scheduled together (the two of every start) share one save, made after them on the
// stored settings' writer thread and finished at the next frame, which logs its outcome; a
// failure leaves the ids unsaved for the next save to retry. The posted work holds the token,
// so a loop that ends before running it lets the next reminder schedule a save again.
struct SaveToken {};

std::weak_ptr<SaveToken>& PendingSave() {
    static std::weak_ptr<SaveToken> pending;
    return pending;
}

void SaveReminderIdsSoon() {
    if (!PendingSave().expired()) return;
    MainLoop* loop = MainLoop::Current();
    if (!loop) {
        (void)StoredSettings::Shared().Save();
        return;
    }
    auto token = std::make_shared<SaveToken>();
    PendingSave() = token;
    loop->Post([loop, token] {
        if (PendingSave().lock() == token) PendingSave().reset();
        StoredSettings::Shared().StartSave();
        loop->AtNextFrame([] { (void)StoredSettings::Shared().FinishSave(); });
    });
}

// A kind without a row gets the first row, DayOne, and so would share its key and its pending
// reminder.
const ReminderText& TextOf(R kind) {
    for (const auto& r : kReminders) {
        if (r.kind == kind) return r;
    }
    return kReminders.front();
}

}  // namespace

// The group is registered before the channel because the channel refers to it by the name "Main".
// The handler is a static function, so it does not depend on this object's lifetime.
NotificationManager::NotificationManager() : notifications(PlatformServices::Shared().notifications) {
    notifications->RegisterChannelGroup({"Main", "Main notifications"});
    notifications->RegisterChannel({kChannelId, "Default Channel", "Generic notifications", "Main", 4});
    notifications->SetNotificationReceivedHandler(&NotificationManager::OnNotificationReceived);
}

Event<const DeliveredNotification&>& NotificationManager::NotificationReceived() {
    static Event<const DeliveredNotification&> event;
    return event;
}

std::string_view NotificationManager::StoredIdKey(Reminder kind) { return TextOf(kind).idKey; }

int NotificationManager::StoredId(Reminder kind) { return StoredSettings::Shared().GetInt(StoredIdKey(kind), -1); }

// Does not call Save; the caller does that after the write.
void NotificationManager::SetStoredId(Reminder kind, int id) { StoredSettings::Shared().SetInt(StoredIdKey(kind), id); }

void NotificationManager::Register(Reminder kind, TimePoint fireTime) {
    const auto& reminder = TextOf(kind);
    Send(std::string(reminder.title), std::string(reminder.text), std::string(reminder.smallIcon),
         std::string(reminder.largeIcon), fireTime, reminder.idKey, -1);
}

// For the key "gift" the id is kept under "gift-NOTIFICATION-ID". That joined string is a
// temporary which lives until Send returns, so Send must not keep the view.
void NotificationManager::RegisterNotification(const std::string& title, const std::string& text, TimePoint fireTime,
                                               const std::string& key) {
    Send(title, text, "small", "large", fireTime, key + "-NOTIFICATION-ID", 0);
}

void NotificationManager::Send(const std::string& title, const std::string& text, const std::string& smallIcon,
                               const std::string& largeIcon, TimePoint fireTime, std::string_view idKey,
                               int missingId) {
    // A reminder for a moment already gone would fire at once or never; the pending one stays.
    if (fireTime < std::chrono::system_clock::now()) {
        GlobalLogger::DevLog("NotificationManager: " + std::string(idKey) + " not scheduled, its time has passed");
        return;
    }
    // The reminder and its key are one record of the service, so no moment of a crash leaves two
    // of a kind. The id in the stored settings is what an older version went by: cancelled with
    // the old reminder, then kept up to date for callers that read it.
    auto& settings = StoredSettings::Shared();
    const int legacyId = settings.GetInt(idKey, missingId);
    int id = notifications->ReplaceNotification(idKey, {title, text, smallIcon, largeIcon, fireTime}, kChannelId,
                                                legacyId > 0 ? legacyId : 0);
    settings.SetInt(idKey, id);
    SaveReminderIdsSoon();
}

// Only the three day reminders are matched here. If 42 is stored for DayThree and notification 42
// arrives, its entry goes back to -1, the same value StoredId gives when nothing was stored.
void NotificationManager::OnNotificationReceived(const DeliveredNotification& notification) {
    for (auto kind : {R::DayOne, R::DayThree, R::DaySeven}) {
        if (notification.id == StoredId(kind)) {
            SetStoredId(kind, -1);
            // Saved at once like every other id write, so a crash does not bring the id back.
            (void)StoredSettings::Shared().Save();
            break;
        }
    }
    GlobalLogger::Log("Notification received : " + std::to_string(notification.id) + "\n" +
                      "\n Notification received: " + "\n .Title: " + notification.title +
                      "\n .Body: " + notification.text + "\n .Channel: " + notification.channel);
    // Raised last, so a listener that reads LastDayThreeNotificationID during the event already
    // sees the cleared id.
    NotificationReceived().Raise(notification);
}
