#pragma once
// The dialog in front of a rewarded ad, in two modes: free gems (the server keeps their wait and
// reward) and free daily coins (their next time comes from the stored account data and their
// claim belongs to the opener). It shows whether an ad may be watched now or counts down to when
// it may; the one action button works once per dialog and closes the dialog before the ad
// starts. After a rewarded free-gem ad the reward is claimed from the server and revealed.
#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "economy/AdType.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class Button;
class GameObject;
class NakamaManager;
class Text;

class Popup_AdGem : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_AdGem";
    static constexpr const char* kGemTitle = "الماس رایگان";
    static constexpr const char* kGemInvitation = "تبلیغ ببین و  الماس جایزه بگیر";
    static constexpr const char* kCoinTitle = "سکه رایگان";
    static constexpr const char* kCoinInvitation = "تبلیغ ببین و  سکه جایزه بگیر";
    using Remaining = std::chrono::duration<double>;

    // Editor-set.
    WeakRef<GameObject> gemImage;
    WeakRef<GameObject> coinImage;
    WeakRef<Text> textWatchAdText;
    WeakRef<GameObject> textLetsGo;
    WeakRef<GameObject> textOK;
    WeakRef<GameObject> textCantWatchAd;
    WeakRef<GameObject> timerBG;
    WeakRef<Text> timerText;
    WeakRef<Button> actionButton;

    std::shared_ptr<NakamaManager> nakamaManager;
    AdType adType = AdType::Gem;
    std::function<void()> recheckADGem;
    std::function<void()> claimnDialyCoin;
    bool isCalled = false;

    void SetupGem(std::function<void()> recheckADGem);
    void SetupDailyCoin(std::function<void()> claimnDialyCoin);
    void SetUI(AdType mode);
    void SetupAd(bool eligible, Remaining remaining);
    void RecheckAD();
    void PlayAdButton();
    void Close() override;

    // The free daily coins' test: the stored next time against the device's clock.
    [[nodiscard]] static std::pair<bool, Remaining> DailyCoinEligibility(const NakamaManager* nakama);
    // After a rewarded free-gem ad; runs on its own, the dialog long gone.
    [[nodiscard]] static Task<void> OnClaimRewardGem(std::shared_ptr<NakamaManager> nakama,
                                                     std::function<void()> recheckADGem);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void Open(AdType mode);
    void StartCountdown(Remaining remaining);
    [[nodiscard]] static Task<void> CheckGem(WeakRef<Popup_AdGem> self, bool fromSetup);
    [[nodiscard]] static Task<void> PlayGem(WeakRef<Popup_AdGem> self);
    [[nodiscard]] static Task<void> Countdown(WeakRef<Popup_AdGem> self, Remaining remaining, uint64_t run);
    uint64_t countdownRun = 0;
};
