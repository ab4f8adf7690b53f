#pragma once
// The tournament's chest dialog: the row of the tournament's chests (opened ones hidden with
// their tick, the current one lit, later ones locked with the stage's prize), the keys gathered
// toward the current chest or its claim once they are all there, and a countdown to the quests'
// refresh that closes the dialog. A claim goes to the server first; only an accepted claim
// sends its analytics, plays the prize's flight and moves on to the next chest. A refusal shows
// a short message and the dialog is drawn again from the state held.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "tournament/CRRewardConfg.h"
#include "tournament/CashRewardCountdown.h"
#include "tournament/PlayerCashRewardData.h"

class BIManager;
class Button;
class CashRewardChestPresenter;
class GameObject;
class Image;
class LoadingAnimation;
class NakamaManager;
class Slider;
class Text;

class Popup_CashRewardChest : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_CashRewardChest";
    static constexpr float kPrizeScale = 1.3f;
    static constexpr double kPrizeGrowSeconds = 0.4;
    static constexpr double kPrizeFadeSeconds = 0.4;
    static constexpr float kPrizeRise = 160;  // canvas units the prize rises while it fades
    static constexpr double kNextChestDelay = 0.2;
    static inline const char* kRefusedMessage = "باز کردن صندوقچه انجام نشد. دوباره تلاش کن.";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<BIManager> BiManager;

    // Editor-set.
    WeakRef<Slider> progressSlider;
    WeakRef<Text> progressText;
    WeakRef<CashRewardChestPresenter> progressChest;
    WeakRef<CashRewardChestPresenter> completedChest;
    WeakRef<GameObject> progressChestSection;
    WeakRef<GameObject> completedChestSection;
    WeakRef<Image> completedChestCRC;
    WeakRef<Text> completedChestCRCCount;
    WeakRef<Button> claimButton;
    std::vector<WeakRef<CashRewardChestPresenter>> availableChests;
    std::vector<WeakRef<GameObject>> chestNumberParticles;
    std::vector<WeakRef<GameObject>> chestLocks;
    std::vector<WeakRef<GameObject>> chestCheckmark;
    WeakRef<Text> timerText;

    int32_t chestNumber = 0;
    std::function<void()> onClaim;
    WeakRef<LoadingAnimation> panel_cashRewardLoading;
    std::vector<CRChestData> chestData;
    Tween progressAnimationID;  // the running slider tween, none when inactive
    bool opened = false;
    int32_t currentChestCRC = 0;

    // Draws chest `index` of `chests` for `state`; the first call also opens the dialog.
    void Setup(int32_t index, const PlayerCashRewardData& state, std::vector<CRChestData> chests,
               WeakRef<LoadingAnimation> screenLoading, std::function<void()> claimed);
    void OnClaimButton();
    void StartTimer(int64_t seconds);
    void Close() override;

    [[nodiscard]] bool IsClaiming() const { return claiming; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> ClaimChest(WeakRef<Popup_CashRewardChest> self);
    void SendClaimAnalytics(int32_t claimed);
    void PlayPrizeFlight(int32_t next);
    void DrawRow(int32_t stageSlot);

    CashRewardCountdown countdown;
    bool claiming = false;
};
