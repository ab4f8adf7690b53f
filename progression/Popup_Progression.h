#pragma once
// The progression path dialog: the build's whole path as a scrolling line of level markers and
// items, unlocked up to the player's level, the waiting chest (or the player's level) named at
// the top with its claim button, and a scroll to the waiting chest's level or the player's own,
// whichever is lower. The progression manager holds the logic; this is its view.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class Animator;
class Button;
class NakamaManager;
class ProgressionManager;
class RectTransform;
class ScrollRect;
class Text;

class Popup_Progression : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Progression";
    static constexpr double kScrollSeconds = 1.5;

    // Editor-set.
    WeakRef<GameObject> noReady;
    WeakRef<GameObject> ready;  // holds the claim button
    WeakRef<Text> cliamReadyLevelText;
    WeakRef<Button> claimedButton;
    WeakRef<Animator> readyAnimator;
    std::string levelTemplate;  // catalogue keys of the path's marker, dot and item
    std::string dotTemplate;
    std::string itemTemplate;
    WeakRef<RectTransform> content;
    WeakRef<ScrollRect> scrollRect;
    Vector3 moveToSelfItemOffset{0, 1, 0};

    std::shared_ptr<NakamaManager> nakamaManager;
    std::string unClaimedProgressionRewardName;
    int32_t unClaimedProgressionRewardNameLevel = 1;
    std::function<void()> onCloseAction;

    void Setup(std::function<void()> onClose = {});
    void Close() override;
    void CheckClaimedChest();
    void ScrollToItem();

    // The level whose marker the path scrolls to: the waiting chest's level (the last marker's
    // when it has none) or the player's, whichever is lower, then the nearest marker at or below
    // it (the first marker when none is). `markers` are the path's levels in order; none: 0.
    [[nodiscard]] static int32_t ScrollTargetLevel(const std::vector<int32_t>& markers, int32_t waitingLevel,
                                                   int32_t playerLevel);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void CheckClaimedReward();
    [[nodiscard]] static Task<void> ClaimAsync(WeakRef<Popup_Progression> self, std::shared_ptr<ProgressionManager> manager,
                                               int32_t level, std::string name);

    Tween scrollTween;
};
