#pragma once
// One milestone chest of the days-active track: its label, and a check mark over a dimmed chest
// once the milestone has been claimed.
#include "engine/Component.h"
#include "engine/WeakRef.h"

class GameObject;
class Image;

class DaysActiveRewardPresenter : public Component {
public:
    static constexpr float kClaimedAlpha = 0.7f;

    // Editor-set.
    WeakRef<Image> _chestImage;
    WeakRef<GameObject> _textObj;
    WeakRef<GameObject> _checkOffObj;
    WeakRef<GameObject> glow;  // behind the chest while it can be claimed

    void Setup(bool isActive, bool isClaimed);

    [[nodiscard]] bool IsActive() const { return active; }
    [[nodiscard]] bool IsClaimed() const { return claimed; }

private:
    bool active = false;
    bool claimed = false;
};
