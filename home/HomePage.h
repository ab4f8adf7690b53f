#pragma once
// The home tab's page. Every time the page is shown it collapses its elements at once and brings
// them back in a fixed order with overshooting tweens: the avatar label, the side buttons, the
// game's logo, then the game buttons one after the other, whose icons spin once they are all in.
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/ui/RectTransform.h"

class HomePage : public Component {
public:
    // Editor-set.
    WeakRef<GameObject> backGroundLabelAvatarGameObject;
    WeakRef<GameObject> avatarGameObject;
    WeakRef<GameObject> avatarFrameGameObject;
    WeakRef<GameObject> logoAvatarGameObject;
    WeakRef<GameObject> notifTextGameObject;
    WeakRef<GameObject> settingGameObject;
    WeakRef<GameObject> notifGameObject;
    WeakRef<GameObject> leaderBoardGameObject;
    WeakRef<GameObject> logoGame;
    std::vector<WeakRef<GameObject>> gameIconButtonsGameObjectList;
    std::vector<WeakRef<GameObject>> gameButtonsGameObjectList;
    std::vector<WeakRef<GameObject>> textButtonGames;
    WeakRef<GameObject> leftButtonsGameObject;
    WeakRef<GameObject> rightButtonsGameObject;
    WeakRef<RectTransform> positionLeaderBoardButton;
    WeakRef<RectTransform> postionLeftButtons;
    WeakRef<RectTransform> postionRightButtons;
    WeakRef<RectTransform> targetLeaderBoardButton;
    WeakRef<RectTransform> targetLeftButtons;
    WeakRef<RectTransform> targetRightButtons;

    double timeMove = 0.5;
    double timeScale = 0.5;
    double timeWaitForSecound = 0.02;

    static constexpr double kBackgroundSeconds = 1.0;
    static constexpr double kSpinSeconds = 0.7;
    static constexpr double kBackgroundsAfter = 0.2;
    static constexpr double kSpinsAfter = 0.05;

    // The three game-button sequences, each waiting timeWaitForSecound after every button.
    [[nodiscard]] Task<void> GameButtonsScales();
    [[nodiscard]] Task<void> GameButtonsRotate();
    [[nodiscard]] Task<void> GameButtonsBackGroundScale();

protected:
    void OnEnabled() override;

private:
    void ScaleGameObjects();
    [[nodiscard]] Task<void> Setup();
};
