/*
 * Each time the page is enabled, it puts its elements at their starting scale and position, then
 * starts tweens that bring them in. ScaleGameObjects has to run first, because the tweens in Setup
 * name only end values. Setup starts the upper elements together, staggered by tween delays,
 * awaits the icon sequence and then schedules the spin and background sequences. An empty
 * reference is skipped, so one missing element does not stop the others.
 */
#include "home/HomePage.h"

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/core/GlobalLogger.h"

namespace {

void SetScale(const WeakRef<GameObject>& node, const Vector3& scale) {
    if (auto* object = node.Get()) object->SetLocalScale(scale);
}

void PlaceAt(const WeakRef<GameObject>& node, const WeakRef<RectTransform>& point) {
    auto* object = node.Get();
    auto* rect = point.Get();
    if (object && rect) object->SetPosition(rect->GetGameObject().Position());
}

void GrowAt(const WeakRef<GameObject>& node, double delay, double seconds) {
    if (auto* object = node.Get()) Tween::Scale(*object, Vector3{1, 1, 1}, seconds).SetEase(Ease::OutBack).SetDelay(delay);
}

void GrowAxisAt(const WeakRef<GameObject>& node, Axis axis, double delay, double seconds) {
    if (auto* object = node.Get()) Tween::ScaleAxis(*object, axis, 1, seconds).SetEase(Ease::OutBack).SetDelay(delay);
}

}  // namespace

void HomePage::OnEnabled() {
    ScaleGameObjects();
    FireAndForget(StartRoutine([this] { return Setup(); }));
}

void HomePage::ScaleGameObjects() {
    for (const auto* node : {&avatarGameObject, &avatarFrameGameObject, &settingGameObject, &notifGameObject, &logoGame}) {
        SetScale(*node, {0, 0, 0});
    }
    for (const auto& icon : gameIconButtonsGameObjectList) SetScale(icon, {0, 0, 0});
    // Collapsed on one axis only, because GrowAxisAt later restores just X; Y has to be 1 already
    // or the element would stay flat.
    SetScale(notifTextGameObject, {0, 1, 0});
    SetScale(backGroundLabelAvatarGameObject, {0, 1, 0});
    for (const auto& node : gameButtonsGameObjectList) SetScale(node, {0, 1, 0});
    for (const auto& node : textButtonGames) SetScale(node, {0, 1, 0});
    SetScale(logoAvatarGameObject, {1, 0, 0});
    // An earlier showing leaves these three at their targets, so they return to their starting
    // points before they slide in again.
    PlaceAt(leaderBoardGameObject, positionLeaderBoardButton);
    PlaceAt(leftButtonsGameObject, postionLeftButtons);
    PlaceAt(rightButtonsGameObject, postionRightButtons);
}

Task<void> HomePage::Setup() {
    GlobalLogger::Log("SetUp Count");
    // Everything up to the game buttons starts now; each element's delay runs on its own tween.
    GrowAxisAt(backGroundLabelAvatarGameObject, Axis::X, 0, timeScale);
    GrowAxisAt(notifTextGameObject, Axis::X, 0, timeScale);
    GrowAt(avatarGameObject, 0.1, timeScale);
    GrowAt(avatarFrameGameObject, 0.1, timeScale);
    // Only X is tweened, so the buttons keep the height PlaceAt gave them; the leaderboard button
    // below moves to its target's full position.
    if (auto* left = leftButtonsGameObject.Get(); left && targetLeftButtons) {
        Tween::MoveAxis(*left, Axis::X, targetLeftButtons->GetGameObject().Position().x, timeMove)
            .SetEase(Ease::OutBack)
            .SetDelay(0.1);
    }
    GrowAxisAt(logoAvatarGameObject, Axis::Y, 0.3, timeScale);
    GrowAt(settingGameObject, 0.2, timeScale);
    GrowAt(notifGameObject, 0.2, timeScale);
    if (auto* board = leaderBoardGameObject.Get(); board && targetLeaderBoardButton) {
        Tween::Move(*board, targetLeaderBoardButton->GetGameObject().Position(), timeMove)
            .SetEase(Ease::OutBack)
            .SetDelay(0.2);
    }
    if (auto* right = rightButtonsGameObject.Get(); right && targetRightButtons) {
        Tween::MoveAxis(*right, Axis::X, targetRightButtons->GetGameObject().Position().x, timeMove)
            .SetEase(Ease::OutBack)
            .SetDelay(0.2);
    }
    GrowAt(logoGame, 0.5, timeScale);

    // This waits for the starts, not for the growth: with five icons and the default times it ends
    // after 5 x 0.02 = 0.1 seconds, while each icon grows for 0.5.
    co_await GameButtonsScales();

    auto self = WeakRef(this);
    Tween::DelayedCall(this, kBackgroundsAfter, [self] {
        if (self && self->GetGameObject().ActiveInHierarchy()) {
            FireAndForget(self->StartRoutine([page = self.Get()] { return page->GameButtonsBackGroundScale(); }));
        }
    });
    // Both delays count from the same moment, so the spins at 0.05 seconds begin before the
    // backgrounds at 0.2, though scheduled second. The page may be gone or hidden by then, hence
    // the check.
    Tween::DelayedCall(this, kSpinsAfter, [self] {
        if (self && self->GetGameObject().ActiveInHierarchy()) {
            FireAndForget(self->StartRoutine([page = self.Get()] { return page->GameButtonsRotate(); }));
        }
    });
}

Task<void> HomePage::GameButtonsScales() {
    // The loop is suspended at every Delay, so it walks a copy that a change to the member list
    // cannot disturb.
    const auto icons = gameIconButtonsGameObjectList;
    for (const auto& icon : icons) {
        if (auto* object = icon.Get()) Tween::Scale(*object, Vector3{1, 1, 0}, timeScale).SetEase(Ease::OutBack);
        co_await Delay(timeWaitForSecound);
    }
}

Task<void> HomePage::GameButtonsRotate() {
    const auto icons = gameIconButtonsGameObjectList;
    for (const auto& icon : icons) {
        if (auto* object = icon.Get()) {
            Tween::LocalRotate(*object, {0, 0, -360}, kSpinSeconds).SetEase(Ease::InOutBack).SetRelative();
        }
        co_await Delay(timeWaitForSecound);
    }
}

Task<void> HomePage::GameButtonsBackGroundScale() {
    const auto backgrounds = gameButtonsGameObjectList;
    const auto texts = textButtonGames;
    // Background i goes with text i. With four backgrounds and three texts, the fourth background
    // still starts to grow before the sequence ends.
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        if (auto* object = backgrounds[i].Get()) {
            Tween::ScaleAxis(*object, Axis::X, 1, kBackgroundSeconds).SetEase(Ease::OutBack);
        }
        // The layout gives every background its text; one without ends the sequence here.
        if (i >= texts.size()) co_return;
        if (auto* text = texts[i].Get()) Tween::ScaleAxis(*text, Axis::X, 1, kBackgroundSeconds).SetEase(Ease::OutBack);
        co_await Delay(timeWaitForSecound);
    }
}
