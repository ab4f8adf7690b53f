#pragma once
// The tournament's button on the home screen. Each time it is shown it joins the tournament and
// lays itself out from the player's state and the clock: locked below level 2 (no server call),
// unavailable, a phone clock too far from the server's, upcoming or running with a countdown to
// the next moment that matters (which lays it out again), or finished. A running tournament
// marks finished quests waiting to be claimed, opens its introduction once per run, and each
// layout schedules the start or end reminder. A winner the server asks a phone number of is
// asked once per run.
#include <cstdint>
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"
#include "tournament/CashRewardCountdown.h"
#include "tournament/PlayerCashRewardData.h"

class Animator;
class Button;
class GameObject;
class NakamaManager;
class Text;

class CashRewardButton : public Component {
public:
    static constexpr int32_t kLevel = 2;
    static constexpr int64_t kClockToleranceMs = 300000;
    static constexpr int64_t kDaySeconds = 86400;
    static inline const char* kLevelMessage = "به سطح 2 برس تا تورنمنت جایزه نقدی باز بشه!";
    static inline const char* kUnavailableMessage = "تورنمنت جایزه نقدی در دسترس نیست.";
    static inline const char* kClockMessage = "ساعت گوشی خود را تنظیم کنید!";
    static inline const char* kFinishedText = "تمام شد!";
    static inline const char* kReminderKey = "CASH-REWARD-TOURNAMENT";
    static inline const char* kStartTitle = "تورنمنت بزرگ جایزه نقدی شروع شد! 🏆";
    static inline const char* kStartText =
        "آماده رقابت برای جایزه نقدی هستی؟ تورنمنت همین حالا شروع شده! بپر تو بازی و نشون بده بهترینی! 💰";
    static inline const char* kEndTitle = "فقط ۱ روز تا پایان تورنمنت جایزه نقدی باقی مونده! ⏰";
    static inline const char* kEndText = "هنوز وقت داری توی تورنمنت بدرخشی! رقابت کن، امتیاز جمع کن و جایزه نقدی رو ببر! 🥇";

    std::shared_ptr<NakamaManager> nakamaManager;
    PlayerCashRewardData PalyerCashRewardData;

    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Animator> animator;
    WeakRef<Text> timerText;
    WeakRef<GameObject> notificationIcon;

    int32_t currentState = -1;  // 0 upcoming, 1 running, 2 finished; -1 before a known tournament

    void Setup();
    void CheckPhoneNumberRequest();
    void StartTimer(int64_t seconds);

    // How many layouts have been made (locked, unavailable and clock-wrong included); a join
    // that fails makes none.
    [[nodiscard]] int32_t Layouts() const { return layouts; }

    // The button as the home page places it.
    static CashRewardButton& Build(Ui parent, std::string name = "CashRewardButton", float side = 132);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    [[nodiscard]] static Task<void> Join(WeakRef<CashRewardButton> self);
    [[nodiscard]] static Task<void> UpdateUI(WeakRef<CashRewardButton> self);
    void SetActiveLook(bool active);
    void ShowUnavailable();
    // The pill under the button that holds `timerText`, hidden while it has nothing to say.
    void ShowTimerBadge(bool shown);
    template <typename F>
    void OnlyListener(F&& listener);
    void ShowMessage(const char* message, bool overDialogs);
    void Remind(const char* title, const char* text, int64_t unixSeconds);

    CashRewardCountdown countdown;
    int32_t layouts = 0;
};
