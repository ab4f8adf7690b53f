#pragma once
// The home screen's free-rewards button: shown only while online, it opens the free-rewards
// dialog and glows while the free gems or the free daily coins are due (the lucky wheel alone
// does not light it). It looks again each time it becomes active.
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class Animator;
class Button;
class GameObject;

class FreeDailyRewardButton : public Component {
public:
    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Animator> animator;
    WeakRef<GameObject> face;  // what the button shows; hidden while offline

    void Refresh();

    static FreeDailyRewardButton& Build(Ui parent, std::string name = "FreeDailyRewardButton");

protected:
    void OnEnabled() override;
    void OnStart() override;

private:
    [[nodiscard]] static Task<void> Glow(WeakRef<FreeDailyRewardButton> self);
    bool started = false;
};
