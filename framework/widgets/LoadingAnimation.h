#pragma once
// The loading overlay shown while a screen or dialog loads: the coordinator has one, and a
// dialog may have its own. `loadingGameObject` is the overlay itself (editor-set).
#include <functional>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class LoadingAnimation final : public Component {
public:
    WeakRef<GameObject> loadingGameObject;

    void EnableLoadingAnimation();
    void DisableLoadingAnimation();
    // Enable or Disable by a flag.
    void SetShown(bool shown);
    // Shows the overlay, runs the action (when given) to its end and hides it again, also when the
    // action throws.
    void LoadAction(const std::function<void()>& action);

    [[nodiscard]] bool IsShown() const;

    // An overlay (dim layer and spinner) under `parent` with this component on it, hidden.
    static LoadingAnimation& Build(GameObject& parent);
};
