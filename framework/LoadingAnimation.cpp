/*
 * Shows and hides a loading overlay, on request or around an action. Build creates the overlay
 * under the parent, keeps only a weak reference to its object and leaves it inactive. The other
 * methods go through that reference, so once the overlay is gone they do nothing and IsShown
 * answers false.
 */
#include "framework/LoadingAnimation.h"

#include "engine/GameObject.h"
#include "engine/ui/LoadingOverlay.h"

void LoadingAnimation::EnableLoadingAnimation() {
    if (auto* overlay = loadingGameObject.Get()) {
        if (auto* spinner = overlay->GetComponent<LoadingOverlay>()) spinner->Show();
        overlay->SetActive(true);
    }
}

void LoadingAnimation::DisableLoadingAnimation() {
    if (auto* overlay = loadingGameObject.Get()) {
        if (auto* spinner = overlay->GetComponent<LoadingOverlay>()) spinner->Hide();
        overlay->SetActive(false);
    }
}

void LoadingAnimation::LoadAction(const std::function<void()>& action) {
    EnableLoadingAnimation();
    // Hides the overlay on every way out of LoadAction, an exception included. The weak reference
    // covers an action that destroys this component.
    struct HideAfter {
        WeakRef<LoadingAnimation> self;
        ~HideAfter() {
            if (self) self->DisableLoadingAnimation();
        }
    } hide{WeakRef(this)};
    if (action) action();
}

bool LoadingAnimation::IsShown() const {
    const auto* overlay = loadingGameObject.Get();
    return overlay != nullptr && overlay->ActiveSelf();
}

LoadingAnimation& LoadingAnimation::Build(GameObject& parent) {
    auto& overlay = LoadingOverlay::Build(parent);
    auto& animation = parent.AddComponent<LoadingAnimation>();
    animation.loadingGameObject = WeakRef(&overlay.GetGameObject());
    overlay.GetGameObject().SetActive(false);
    return animation;
}
