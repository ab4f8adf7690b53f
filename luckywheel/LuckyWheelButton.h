#pragma once
// The home screen's lucky-wheel button: a ready label and a glow while the free spin is due,
// otherwise a countdown to it, checked with the server again when the countdown ends. A tap
// opens the wheel from level 4; below it a short note says which level opens it. Offline it
// neither checks nor opens anything. Shown again, it shows its last look at once.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class Animator;
class GameObject;
class NakamaManager;
class Text;

class LuckyWheelButton : public Component {
public:
    static constexpr int32_t kOpensAtLevel = 4;
    static inline const std::string kLevelMessage = "باید به سطح 4 برسی";

    // Editor-set.
    WeakRef<Text> timerText;
    WeakRef<Text> readyText;
    WeakRef<Animator> rewardAnimator;
    WeakRef<GameObject> badge;  // holds the two texts; shown once a check has decided

    std::shared_ptr<NakamaManager> nakamaManager;
    bool isEligible = false;
    bool isDestoryCalled = false;

    void Setup();
    void OpenPanelLuckyWheel();

    // The button as the home page places it.
    static LuckyWheelButton& Build(Ui parent, std::string name = "LuckyWheelButton");

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] static Task<void> Check(WeakRef<LuckyWheelButton> self);
    [[nodiscard]] static Task<void> Countdown(WeakRef<LuckyWheelButton> self, int64_t remaining, uint64_t run);
    uint64_t countdownRun = 0;
};
