#pragma once
// The arena section's motion: the cards collapse to nothing when the section is shown and grow
// in one after another, their icons and tutorial buttons popping with them, then the text
// blocks; the main screen's back button slides the arena panel and the voice panel into place.
#include <vector>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/widgets/PageLeaveAnimation.h"

class GameObject;
class RectTransform;

class AnimationArenaSection : public Component, public PageLeaveAnimation {
public:
    static constexpr double kCardGrowSeconds = 0.3;
    static constexpr double kIconGrowSeconds = 0.2;
    static constexpr double kTutorialGrowSeconds = 0.5;
    static constexpr double kTextGrowSeconds = 0.3;
    static constexpr double kNextItemSeconds = 0.01;

    // Editor-set: one entry per card in the three parallel lists.
    std::vector<WeakRef<GameObject>> cards;
    std::vector<WeakRef<GameObject>> arenaIcons;
    std::vector<WeakRef<GameObject>> tutorialButtons;
    std::vector<WeakRef<GameObject>> textBlocks;
    // The two panels with the markers of their start and final places (same parent as the panel).
    WeakRef<RectTransform> arenaPanel;
    WeakRef<RectTransform> arenaPanelStart;
    WeakRef<RectTransform> arenaPanelFinal;
    WeakRef<RectTransform> voicePanel;
    WeakRef<RectTransform> voicePanelStart;
    WeakRef<RectTransform> voicePanelFinal;
    double timeMoveGoAnimatin = 0.5;

    // The back button's slide: both panels from their start places to their final places.
    void GoAnimation() override;
    // The collapse before the entrance: panels at their start places, cards and text blocks
    // flat, icons and tutorial buttons gone.
    void FirstSizeItem();
    // The entrance; finishes once the last text block has started to grow.
    [[nodiscard]] Task<void> AnimationArenaSections();

private:
    void PutPanelsAtStart();
    void MovePanelsToFinal();
};
