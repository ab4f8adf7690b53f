/*
 * Runs the progression path dialog on top of ProgressionManager, which finds the waiting chest,
 * builds the path and makes the claim. Setup checks the chest first, then builds and unlocks the
 * path, wires the claim button and scrolls. The waiting chest's name and level live in two fields
 * handed to the manager by CheckClaimedReward; the claim listener and the scroll target both read
 * them later. After a claim, successful or not, the check and the scroll run again unless the
 * dialog is closing or gone.
 */
#include "progression/Popup_Progression.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "framework/widgets/ScrollToChild.h"
#include "progression/PathLevelProgressions.h"
#include "progression/ProgressionManager.h"
#include "server/NakamaManager.h"

namespace {

// Falls back to 0 without user data, which pulls the scroll target down to the first marker on a
// path of positive levels.
int32_t PlayerLevel(const NakamaManager* nakama) {
    return nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0;
}

}  // namespace

void Popup_Progression::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"noReady", noReady.Get() != nullptr},
                                     {"ready", ready.Get() != nullptr},
                                     {"cliamReadyLevelText", cliamReadyLevelText.Get() != nullptr},
                                     {"claimedButton", claimedButton.Get() != nullptr},
                                     {"readyAnimator", readyAnimator.Get() != nullptr},
                                     {"content", content.Get() != nullptr},
                                     {"scrollRect", scrollRect.Get() != nullptr}});
#endif
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

void Popup_Progression::Setup(std::function<void()> onClose) {
    onCloseAction = std::move(onClose);
    CheckClaimedReward();
    InitCanvas("Popup");
    PlayPopupAnimation();
    // Without a manager or a content rect the path stays unbuilt, yet the dialog still opens and
    // its button is still wired.
    if (auto manager = ServiceLocator::TryFind<ProgressionManager>(); manager && content) {
        manager->CreateRewardPath(levelTemplate, dotTemplate, itemTemplate, content->GetGameObject());
        manager->UnLockPath();
    }
    CheckClaimedChest();
    // Comes last because it looks up the built markers and the waiting level.
    ScrollToItem();
}

void Popup_Progression::CheckClaimedReward() {
    auto manager = ServiceLocator::TryFind<ProgressionManager>();
    if (!manager) return;
    manager->CheckClaimedReward(noReady.Get(), ready.Get(), readyAnimator.Get(), unClaimedProgressionRewardName,
                                unClaimedProgressionRewardNameLevel, cliamReadyLevelText.Get());
}

void Popup_Progression::CheckClaimedChest() {
    auto* button = claimedButton.Get();
    if (!button) return;
    // Clearing first keeps a repeated call from stacking listeners, where one tap would start two
    // claims.
    button->onClick.RemoveAllListeners();
    // The chest's name and level are read at the tap, not captured here, so the button follows
    // later refreshes without being wired again.
    button->onClick.AddListener([self = WeakRef(this)] {
        if (!self) return;
        PlayDialogSound("BUTTON");
        auto manager = ServiceLocator::TryFind<ProgressionManager>();
        if (!manager) return;
        // Not owned by the dialog: a claim the server has taken finishes its reloads even when
        // the dialog is closed meanwhile.
        FireAndForget(ClaimAsync(self, std::move(manager), self->unClaimedProgressionRewardNameLevel,
                                 self->unClaimedProgressionRewardName));
    });
}

// Static, with its arguments held by value: the coroutine keeps the manager alive through the
// await but holds the dialog only weakly.
Task<void> Popup_Progression::ClaimAsync(WeakRef<Popup_Progression> self, std::shared_ptr<ProgressionManager> manager,
                                         int32_t level, std::string name) {
    auto claiming = manager->ClaimReward(level, std::move(name));
    try {
        co_await std::move(claiming);
    } catch (const std::exception& e) {
        // The record is as it was: the same chest shows again.
        GlobalLogger::LogError(std::string("Popup_Progression claim failed: ") + e.what());
    }
    // The dialog may have been closed or destroyed during the await, so no member is touched
    // before this check.
    if (!self || self->IsCloseCalled) co_return;
    // The check precedes the scroll so that the scroll aims at the refreshed level.
    self->CheckClaimedReward();
    self->ScrollToItem();
}

int32_t Popup_Progression::ScrollTargetLevel(const std::vector<int32_t>& markers, int32_t waitingLevel,
                                             int32_t playerLevel) {
    if (markers.empty()) return 0;
    const bool marked = std::find(markers.begin(), markers.end(), waitingLevel) != markers.end();
    // With markers 1, 3, 5, 8, a chest at 5 and a player at 4, the target is 4 and the result is
    // 3. A chest at 6 has no marker, so 8 stands in; a player at 7 then gives target 7 and result
    // 5.
    const int32_t target = std::min(playerLevel, marked ? waitingLevel : markers.back());
    // A path with gaps, or a level below the first marker: the nearest marker at or below.
    int32_t best = markers.front();
    // The best > target test lets a lower level replace a first marker that lies above the target.
    // If no level is low enough, the first marker stays.
    for (const int32_t level : markers) {
        if (level <= target && (best > target || level > best)) best = level;
    }
    return best;
}

void Popup_Progression::ScrollToItem() {
    auto manager = ServiceLocator::TryFind<ProgressionManager>();
    if (!manager || manager->levelItemsDictionary.Count() == 0) return;
    if (!manager->levelItemsDictionary.begin()->second.Get()) return;
    auto* view = scrollRect.Get();
    auto* rect = content.Get();
    if (!view || !rect) return;
    std::vector<int32_t> markers;
    for (const auto& [level, marker] : manager->levelItemsDictionary) markers.push_back(level);
    const int32_t target = ScrollTargetLevel(markers, unClaimedProgressionRewardNameLevel, PlayerLevel(nakamaManager.get()));
    const auto* found = manager->levelItemsDictionary.Find(target);
    auto* marker = found ? found->Get() : nullptr;
    if (!marker) return;

    // A claim can ask for a new scroll while the last one still runs; killing it keeps two tweens
    // from moving the same content.
    scrollTween.Kill();
    scrollTween = ScrollToChild(*this, *view, *rect, marker->GetGameObject(), moveToSelfItemOffset, kScrollSeconds);
}

void Popup_Progression::Close() {
    if (IsCloseCalled) return;
    // Set before anything else, so a second Close returns at once and a claim still in flight
    // skips its refresh.
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    // Moved to a local so that the final call needs no member of the dialog after Popup::Close.
    // The callback runs once, after the base close.
    auto after = std::move(onCloseAction);
    onCloseAction = nullptr;
    Popup::Close();
    if (after) after();
}
