#pragma once
// The home screen's free-gem button: a ready text while a free-gem ad may be watched, otherwise
// a countdown to when it may, checked again when the countdown ends. A tap opens the free-gem
// dialog, which after a claimed reward makes the button check again. Offline it neither checks
// nor opens anything.
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class Animator;
class NakamaManager;

class AdGemButton : public Component {
public:
    // Editor-set.
    WeakRef<Text> timerText;
    WeakRef<Text> readyText;
    WeakRef<Animator> rewardAnimator;

    std::shared_ptr<NakamaManager> nakamaManager;
    bool isEligible = false;
    bool isDestoryCalled = false;

    void Setup();
    void OpenAdPopup();

    // The button as the home page places it.
    static AdGemButton& Build(Ui parent, std::string name = "AdGemButton");

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] static Task<void> Check(WeakRef<AdGemButton> self);
    [[nodiscard]] static Task<void> Countdown(WeakRef<AdGemButton> self, double remaining, uint64_t run);
    uint64_t countdownRun = 0;
};
