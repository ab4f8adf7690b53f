/*
 * Switches a loading overlay by driving two things together: the LoadingOverlay component on the
 * overlay object and that object's active flag. SetShown and LoadAction both go through the same
 * Enable and Disable pair, and Build wires up an overlay that starts inactive. When the overlay
 * reference is empty, enabling and disabling do nothing.
 */
#include "framework/widgets/LoadingAnimation.h"

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/LoadingOverlay.h"
#include "framework/ui/UiTheme.h"

void LoadingAnimation::EnableLoadingAnimation() {
    if (auto* overlay = loadingGameObject.Get()) {
        // An overlay object without a LoadingOverlay component is still switched, by its active
        // flag alone.
        if (auto* spinner = overlay->GetComponent<LoadingOverlay>()) spinner->Show();
        overlay->SetActive(true);
    }
}

void LoadingAnimation::SetShown(bool shown) {
    if (shown) {
        EnableLoadingAnimation();
    } else {
        DisableLoadingAnimation();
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
    // The hide sits in a destructor so that it runs on a normal return and while an exception
    // unwinds. The reference is weak because the action may destroy this component.
    struct HideAfter {
        WeakRef<LoadingAnimation> self;
        ~HideAfter() {
            if (self) self->DisableLoadingAnimation();
        }
    } hide{WeakRef(this)};
    // Calling an empty std::function throws, hence the test.
    if (action) action();
}

bool LoadingAnimation::IsShown() const {
    const auto* overlay = loadingGameObject.Get();
    return overlay != nullptr && overlay->ActiveSelf();
}

LoadingAnimation& LoadingAnimation::Build(GameObject& parent) {
    auto& overlay = LoadingOverlay::Build(parent);
    // The kit's look: the theme's backdrop and the spinner picture.
    if (auto* dim = overlay.GetGameObject().GetComponent<Image>()) dim->color = UiTheme::Current().Colour("backdrop");
    // The spinner is taken to be the overlay's first child; without it, a catalogue or the
    // picture, the ring keeps the look it was built with.
    auto* spinner = overlay.GetGameObject().ChildCount() > 0 ? overlay.GetGameObject().GetChild(0) : nullptr;
    auto* ring = spinner ? spinner->GetComponent<Image>() : nullptr;
    auto* catalogue = AssetCatalogue::Current();
    if (ring && catalogue) {
        if (auto sprite = catalogue->LoadSprite("UI/Spinner")) {
            ring->sprite = std::move(sprite);
            ring->type = ImageType::Simple;
            ring->preserveAspect = true;
        }
    }
    auto& animation = parent.AddComponent<LoadingAnimation>();
    animation.loadingGameObject = WeakRef(&overlay.GetGameObject());
    overlay.GetGameObject().SetActive(false);
    return animation;
}
