#pragma once
// The inventory tab's entrance and leave: the two inner-tab buttons and bodies slide between
// their marks, and the grid views slide away when the tab is left. A mark is a rectangle laid out
// like the part it stands for, beside it under the same parent: a part takes its mark's anchored
// position, so a part inside another moving part keeps its place in it.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/widgets/PageLeaveAnimation.h"

class RectTransform;

class AnimationInventoryPage final : public Component, public PageLeaveAnimation {
public:
    static constexpr double kEntranceDelaySeconds = 0.3;
    static constexpr double kLeaveDelaySeconds = 0.02;

    // Editor-set.
    WeakRef<GameObject> profileTabButton, cosmeticTabButton;
    WeakRef<GameObject> profileTabBody, cosmeticTabBody;
    WeakRef<GameObject> cosmeticGridView, profileGridView;
    WeakRef<RectTransform> bodyStart, bodyEnd;
    WeakRef<RectTransform> profileButtonStart, profileButtonEnd;
    WeakRef<RectTransform> cosmeticButtonStart, cosmeticButtonEnd;
    WeakRef<RectTransform> gridStart, gridEnd;
    double timeMove = 0.7;
    double timeGoMove = 0.7;

    void ButtonItems();
    void GoAnimation() override;
};
