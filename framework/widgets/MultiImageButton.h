#pragma once
// A button whose states tint several graphics at once: the graphics listed by the
// MultiImageTargetGraphics on the same object cross-fade to the colour of each state, on real
// time and with their alpha. The button's own target graphic is not tinted.
#include <optional>
#include <vector>

#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

class MultiImageTargetGraphics : public Component {
public:
    // Editor-set.
    std::vector<WeakRef<Graphic>> targetGraphics;

    [[nodiscard]] const std::vector<WeakRef<Graphic>>& GetTargetGraphics() const { return targetGraphics; }
};

class MultiImageButton : public Button {
public:
    MultiImageButton();

    // Filled at run time from the MultiImageTargetGraphics found beside the button.
    std::vector<WeakRef<Graphic>> graphics;
    WeakRef<MultiImageTargetGraphics> targetGraphics;

    // Finds the list when it is not known yet; true when it holds at least one graphic.
    bool GetGraphics();
    void DoStateTransition_Normal(bool instant);

protected:
    void DoStateTransition(State state, bool instant) override;

private:
    [[nodiscard]] Color ColorOf(State state) const;

    std::optional<State> lastState;
    std::vector<Tween> fades;
};
