#pragma once
// The home screen's tutorial-video button. While the server has no record of the player's
// tutorial-video reward it glows and offers the reward; afterwards it just plays the video
// again. Hidden offline.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class Animator;
class BIManager;
class Button;
class NakamaManager;

class VideoTutorialRewardButton : public Component {
public:
    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Animator> animator;  // its bool "Active" makes the button glow

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<BIManager> biManager;

    void Setup();
    [[nodiscard]] Task<void> SetupButton();
    // Whether the last set-up found the reward still to be had.
    [[nodiscard]] bool IsEligible() const { return eligible; }

    static VideoTutorialRewardButton& Build(Ui parent, std::string name = "VideoTutorialRewardButton",
                                            float side = 124);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    [[nodiscard]] static Task<void> SetupButtonOf(WeakRef<VideoTutorialRewardButton> self);
    void ShowControl(bool shown);
    bool eligible = false;
};
