/*
 * Builds a hidden dimming layer with a three-quarter ring as its child, and shows or hides both by
 * switching the layer's own object active or inactive. The component sits on that layer and keeps
 * a weak reference to the ring, which it turns a little in each update.
 */
#include "engine/ui/LoadingOverlay.h"

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

LoadingOverlay& LoadingOverlay::Build(GameObject& parent) {
    auto& root = parent.CreateChild("LoadingOverlay");
    auto& rect = root.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    root.AddComponent<Image>().color = Color(0, 0, 0, 0.6f);
    auto& spinnerObject = root.CreateChild("Spinner");
    auto& spinnerRect = spinnerObject.AddComponent<RectTransform>();
    spinnerRect.SetSizeDelta({120, 120});
    spinnerRect.SetAnchoredPosition({0, 0});
    auto& ring = spinnerObject.AddComponent<Image>();
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.75f;
    // Half of the 120 unit side, which rounds the square into a full circle.
    ring.cornerRadius = 60;
    ring.raycastTarget = false;
    auto& overlay = root.AddComponent<LoadingOverlay>();
    overlay.spinner = WeakRef<GameObject>(&spinnerObject);
    root.SetActive(false);
    return overlay;
}

void LoadingOverlay::Show() {
    auto& object = GetGameObject();
    object.SetActive(true);
    object.SetAsLastSibling();  // over everything else of its canvas
}

void LoadingOverlay::Hide() { GetGameObject().SetActive(false); }

bool LoadingOverlay::IsShown() const { return GetGameObject().ActiveInHierarchy(); }

void LoadingOverlay::OnUpdate() {
    auto* loop = MainLoop::Current();
    auto* turning = spinner.Get();
    if (!loop || !turning) return;
    Vector3 angles = turning->LocalEulerAngles();
    // Unscaled time keeps the ring turning while game time is slowed or stopped. At -360 degrees
    // per second, a frame of 0.05 s adds -18 degrees.
    angles.z += spinDegreesPerSecond * static_cast<float>(loop->UnscaledDeltaTime());
    turning->SetLocalEulerAngles(angles);
}
