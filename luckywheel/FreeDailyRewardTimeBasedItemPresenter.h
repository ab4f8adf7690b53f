#pragma once
// A time-based card of the free-rewards dialog (the lucky wheel, the free daily coins, the free
// gems): ready (lit, with the claim marker), waiting (gray, with the title and a countdown) or,
// for the wheel below its level, locked with the level note. The look is decided at set-up from
// the times then known; a countdown that ends leaves the look as it is.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "luckywheel/FreeDailyReward.h"

class Animator;
class Button;
class GameObject;
class Image;
class Sprite;
class Text;

class FreeDailyRewardTimeBasedItemPresenter : public Component {
public:
    static constexpr const char* kTemplateKey = "FreeDailyRewardTimeBasedItemPresenter";
    enum class Look { None, Ready, Waiting, Locked, Pending };

    // Editor-set.
    WeakRef<Image> icon;
    WeakRef<Text> title;
    WeakRef<Text> dscreption;
    WeakRef<Button> button;
    WeakRef<Image> BG;
    std::shared_ptr<const Sprite> activeBG;
    std::shared_ptr<const Sprite> grayBG;
    WeakRef<Animator> animatorReceive;
    WeakRef<Text> timertext;
    WeakRef<GameObject> endTimerObjectClaimed;
    WeakRef<Text> messageLuckyWheelText;
    WeakRef<GameObject> objectRewardClaimed;
    WeakRef<GameObject> iconTimer;
    WeakRef<GameObject> timerBackground;
    WeakRef<GameObject> pin;
    WeakRef<GameObject> content;

    std::function<void()> action;
    Look look = Look::None;

    // The daily-coin card: ready when the next claim time is before the phone's clock.
    void Setup(const FreeDailyReward& entry, std::function<void()> onClaim);
    // The daily-coin card from the tap of its claim until the claim's answer: waiting, no tap.
    void ShowPending();
    // Gray, no countdown, no tap: what the card shows while its feature cannot be offered.
    void LockedLook();
    // Replaces the tap's listeners (none: a tap does nothing).
    void SetTap(std::function<void()> tap);
    void LuckyWheelSetup(const FreeDailyReward& entry, std::function<void()> onTap);
    void AdGemSetup(const FreeDailyReward& entry, std::function<void()> onTap);
    void OpenPanelLuckyWheel();
    // Opens the free-gem dialog in place of the top dialog (online only).
    void openadpopup();

    static void BuildTemplate(GameObject& root);

private:
    void Fill(const FreeDailyReward& entry);
    void ReadyLook(double claimMarkerDelay);
    void WaitingLook(bool wheelCard);
    void StartCountdown(int64_t seconds);
    [[nodiscard]] static Task<void> LuckyWheelCheck(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self);
    [[nodiscard]] static Task<void> AdGemFirstCheck(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self, FreeDailyReward entry,
                                                    bool withAction);
    [[nodiscard]] static Task<void> AdGemCheck(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self, bool withAction);
    [[nodiscard]] static Task<void> Countdown(WeakRef<FreeDailyRewardTimeBasedItemPresenter> self, int64_t seconds, uint64_t run);
    uint64_t countdownRun = 0;
};
