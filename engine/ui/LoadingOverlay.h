#pragma once
// The loading overlay: a dimmed layer over the whole screen that takes every tap while shown,
// with a turning spinner. Build makes one under a canvas object, hidden.
#include "engine/Component.h"
#include "engine/WeakRef.h"

class LoadingOverlay final : public Component {
public:
    float spinDegreesPerSecond = -360;  // clockwise

    // A full-screen overlay under `parent` (a canvas or a dialog), hidden.
    static LoadingOverlay& Build(GameObject& parent);

    void Show();
    void Hide();
    [[nodiscard]] bool IsShown() const;

protected:
    void OnUpdate() override;

private:
    WeakRef<GameObject> spinner;
};
