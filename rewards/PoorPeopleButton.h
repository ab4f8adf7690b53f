#pragma once
// The home screen's free daily coins: a glowing "free coins" face while a claim is due, else a
// countdown to the next time the server allows one. A press opens the ad dialog in its daily-
// coin mode, whose rewarded ad runs the claim here; offline it offers the no-internet dialog, and
// with the phone's clock more than five minutes off the server's it asks the player to set it.
// From the moment a claim is sent until the account's new next time has been read the button
// waits and a press sends nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class Animator;
class BIManager;
class Button;
class NakamaManager;
class Text;

class PoorPeopleButton : public Component {
public:
    static constexpr const char* kFreeCoinText = "سکه رایگان";
    static constexpr const char* kWrongClockText = "ساعت گوشی خود را تنظیم کنید!";
    // How far the phone's clock may be from the server's before it counts as wrong.
    static constexpr int64_t kClockToleranceMs = 300000;

    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Animator> animator;  // its bool "Active" makes the button glow
    WeakRef<Text> timerText;
    WeakRef<GameObject> timerBadge;  // the text's backing, hidden while the text is empty

    std::shared_ptr<BIManager> biManager;
    std::shared_ptr<NakamaManager> nakamaManager;

    // Reads the state afresh and sets the glow, the text and what a press does; run whenever
    // the button becomes active, after each claim and when a claim's reward dialog closes.
    void Setup();
    // The claim after a watched ad. It runs to its end even if the button goes meanwhile.
    void ClaimDailyReward();
    // The action the ad dialog runs after a rewarded ad.
    [[nodiscard]] std::function<void()> ClaimAction();

    // What the button shows, for the set-up's last reading.
    enum class State { None, Offline, WrongClock, Waiting, Claimable, Claiming };
    [[nodiscard]] State CurrentState() const { return state; }

    // Whether a daily reward due at `nextUnix` may be claimed at `now`: before it the wait
    // (positive), at it exactly nothing is decided (zero), after it claimable (negative).
    [[nodiscard]] static std::chrono::system_clock::duration Remaining(int64_t nextUnix,
                                                                      std::chrono::system_clock::time_point now);
    // Whether two clocks, in Unix milliseconds, are more than the tolerance apart either way.
    [[nodiscard]] static bool ClocksDisagree(int64_t phoneMs, int64_t serverMs);

    static constexpr const char* kTemplateKey = "PoorPeopleButton";

    // The button as the home page and the free-rewards dialog place it.
    static PoorPeopleButton& Build(Ui parent, std::string name = "PoorPeopleButton", float side = 132);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    [[nodiscard]] static Task<void> SetupAsync(WeakRef<PoorPeopleButton> self, uint64_t run);
    [[nodiscard]] static Task<void> Countdown(WeakRef<PoorPeopleButton> self, std::chrono::duration<double> span,
                                              uint64_t run);
    [[nodiscard]] static Task<void> Claim(WeakRef<PoorPeopleButton> self, std::shared_ptr<NakamaManager> nakama,
                                          std::shared_ptr<BIManager> bi);
    [[nodiscard]] static Task<void> ReloadAfterReward(WeakRef<PoorPeopleButton> self,
                                                      std::shared_ptr<NakamaManager> nakama);
    void OnPress(std::function<void()> action);
    void SetGlow(bool active);
    void SetText(std::string text);
    void ShowClaimable(bool countdownEnded);
    void ShowClaiming();
    void OpenAdDialog();
    void EndClaim();

    State state = State::None;
    uint64_t setupRun = 0;  // a newer set-up makes older ones and their countdown stop
    bool claiming = false;  // a claim is sent and the new next time not read yet
};
