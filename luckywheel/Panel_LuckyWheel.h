#pragma once
// The lucky wheel screen: the common wheel's segments laid out on the board's anchors, the free
// spin (after a rewarded ad) or a paid spin for coins, decided at every set-up, and between
// spins the countdown to the next free one. A spin asks the server and keeps the wheel turning
// until its answer is in (at least four loops), lands on the prize's anchor and shows the prize;
// without an answer by the eleventh loop it says the connection is weak and starts over. Both
// openers close every screen and dialog first and await Setup with a close action, which runs
// once when the screen closes.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Panel.h"
#include "luckywheel/LuckyWheelLoopCounter.h"
#include "luckywheel/LuckyWheelRewardData.h"
#include "luckywheel/LuckyWheelType.h"

class BIManager;
class Button;
class GameObject;
class LoadingAnimation;
class NakamaManager;
class NotificationManager;
class ParticleSystem;
class Text;
class WheelBoard;

class Panel_LuckyWheel : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_LuckyWheel";
    static constexpr double kEffectSeconds = 1.8;
    static constexpr double kEffectFadeSeconds = 1;
    static constexpr double kLandingSeconds = 3.2;
    static constexpr double kSegmentSeconds = 0.1;
    static inline const std::string kErrorTitle = "خطا";
    static inline const std::string kWeakInternetMessage =
        "اینترنتت ضعیفه لطفا اگر فیلترشکن روشن داری خاموشش کن و دوباره تلاش کن";
    static inline const std::string kUnavailableMessage = "گردونه فعلاً در دسترس نیست، کمی بعد دوباره سر بزن.";
    static inline const std::string kCostPrefix = "هزینه‌ی گردونه : ";
    static inline const std::string kCostSuffix = " سکه";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<BIManager> biManager;

    // Editor-set.
    std::vector<WeakRef<GameObject>> anchors;  // the segment places, in wheel order
    WeakRef<WheelBoard> wheelBoard;
    WeakRef<LoadingAnimation> loading;
    WeakRef<GameObject> closeButton;
    std::string itemTemplate = "LuckyWheelItemPresenter";
    WeakRef<GameObject> wheel;  // the rotating object
    WeakRef<Button> spinButton;
    WeakRef<GameObject> freeSpinLabel;
    WeakRef<GameObject> paidCostGroup;
    WeakRef<Text> costText;
    WeakRef<GameObject> timerGroup;
    WeakRef<Text> timerText;
    WeakRef<ParticleSystem> particle;
    WeakRef<GameObject> unavailableGroup;  // in place of the spin when the wheel cannot be offered
    WeakRef<Text> unavailableText;

    std::map<std::string, int32_t> lcukyWheelPackageAnchorsDictionary;
    std::map<std::string, WeakRef<GameObject>> objectsDictionary;
    LuckyWheelType luckyWheelType = LuckyWheelType::Free;
    bool isOnboarding = false;
    std::string onBoarding = "OnBoarding";
    std::optional<LuckyWheelRewardData> selectedLuckyWheelRewardData;
    LuckyWheelLoopCounter loops;
    std::function<void()> onCloseAction;

    [[nodiscard]] Task<void> Setup(std::function<void()> closeAction);
    void SpinLuckyWheel();
    void Close() override;
    void OnEscapeButton() override;

    // The category of the analytics events: onboarding, else the offer.
    [[nodiscard]] std::string Category() const;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> SetupAsync(WeakRef<Panel_LuckyWheel> self);
    [[nodiscard]] static Task<void> SpinRequest(WeakRef<Panel_LuckyWheel> self, LuckyWheelType offer);
    [[nodiscard]] static Task<void> Countdown(WeakRef<Panel_LuckyWheel> self, int64_t seconds, uint64_t run);
    [[nodiscard]] static Task<void> RemindOfFreshClaim(std::shared_ptr<NakamaManager> nakama,
                                                       std::shared_ptr<NotificationManager> reminders, int64_t duration);
    [[nodiscard]] static Task<void> InitItems(WeakRef<Panel_LuckyWheel> self, uint64_t run);
    void SetupAgain();
    void FreeLook();
    void PaidLook();
    void UnavailableLook(const std::string& message);
    void StartSpin();
    void ResultCheck();
    void ShowWeakInternet();
    void ShowSpinResult();
    void RemoveShownSegments();
    void FadeEffect();
    void SetSpinEnabled(bool enabled);
    void ScheduleReminder(LuckyWheelType offer);
    [[nodiscard]] int32_t Level() const;

    uint64_t countdownRun = 0;
    uint64_t segmentsRun = 0;
};
