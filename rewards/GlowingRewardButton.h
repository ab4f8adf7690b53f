#pragma once
// The look the free rewards' home buttons share: a round icon button over a soft glow that the
// animator's bool "Active" brings up and pulses.
#include <string>

#include "framework/ui/Ui.h"

class Animator;
class GameButton;

struct GlowingRewardButton {
    Animator& animator;
    GameButton& face;

    // Under `ui`, which takes the animator; `side` is the button's diameter.
    static GlowingRewardButton Build(Ui ui, const std::string& iconKey, float side);
};
