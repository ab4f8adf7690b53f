#pragma once
// One quest row of the tournament screen: the quest's picture and text with its goal, its
// progress or the claim button once it is done, the CRC and keys it pays, and the background of
// its difficulty. A claim is sent to the server; only once the server has accepted it does the
// row count the analytics and play its done effect, then show the quest the new state holds at
// the row's place. A refusal shows a short message and redraws the row from the held state.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "tournament/CashRewardQuestConfigScriptableObject.h"
#include "tournament/PlayerCashRewardData.h"

class Animator;
class AssetLoader;
class BIManager;
class Button;
class GameObject;
class Image;
class LoadingAnimation;
class NakamaManager;
class Sprite;
class Text;

class CashRewardQuestItem : public Component {
public:
    static constexpr const char* kTemplateKey = "CashRewardQuestItem";
    static constexpr double kDoneEffectSeconds = 1.2;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr float kSlideDistance = 1000;
    static inline const char* kRefusedMessage = "دریافت جایزه‌ی ماموریت انجام نشد. دوباره تلاش کن.";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<BIManager> BiManager;

    // Editor-set.
    std::shared_ptr<const Sprite> normalBackground;
    std::shared_ptr<const Sprite> goldBackground;
    std::shared_ptr<const Sprite> doneBackground;
    WeakRef<Image> progressBar;
    WeakRef<Image> questIcon;
    WeakRef<Image> background;
    WeakRef<Image> rewardIcon;
    WeakRef<Text> crcCount;
    WeakRef<Text> keyCount;
    WeakRef<Text> progress;
    WeakRef<Text> questDescription;
    WeakRef<GameObject> completed;
    WeakRef<GameObject> uncompleted;
    WeakRef<Button> button;
    WeakRef<Image> doneRewardAnimation;
    WeakRef<Text> crcClaimAnimationText;
    WeakRef<Animator> crcClaimAnimationAnimator;
    WeakRef<GameObject> keyClaimAnimation;
    WeakRef<Text> keyClaimAnimationText;
    WeakRef<Animator> keyClaimAnimationAnimator;

    // Given by Setup.
    CashRewardPlayerQuestData questData;
    std::shared_ptr<const CashRewardQuestConfigScriptableObject> questConfig;
    int32_t stage = 0;
    int32_t crcAmount = 0;
    std::function<void()> onClaim;
    WeakRef<LoadingAnimation> loadingAnimation;
    size_t position = 0;  // the row's place in the player's quests

    // Fills the row. A quest without a definition or an info entry hides the row (logged).
    void Setup(const CashRewardPlayerQuestData& quest, std::shared_ptr<const CashRewardQuestConfigScriptableObject> config,
               int32_t stage, WeakRef<LoadingAnimation> loading, std::function<void()> claimed, size_t position);
    void OnClaimClick();
    void DoneAnimation();

    [[nodiscard]] bool IsClaiming() const { return claiming; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> Claim(WeakRef<CashRewardQuestItem> self);
    void SendClaimAnalytics();
    // The held state's quest at this row's place; the row hides when there is none.
    void RedrawFromHeldState();
    void SetClaimEffects(bool on);

    bool claiming = false;
};
