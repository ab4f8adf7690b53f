/*
 * Finds the root of nested canvases, fits that root over the screen and gives the mapping from its
 * world space to pixels. Creation and ForceUpdateCanvases both go through FitToScreen, which
 * leaves nested canvases alone; the latter then lays out the root's subtree. Enabling and
 * disabling maintain the set that ForceUpdateCanvases walks.
 */
#include "engine/ui/Canvas.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/EnabledSet.h"

void Canvas::OnCreated() {
    if (!GetGameObject().GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
    FitToScreen();
}
void Canvas::OnEnabled() { EnabledSet<Canvas>::Add(this); }
void Canvas::OnDisabled() { EnabledSet<Canvas>::Remove(this); }

bool Canvas::IsRootCanvas() const {
    const GameObject* parent = GetGameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

const Canvas& Canvas::SortingCanvas() const {
    if (IsRootCanvas() || overrideSorting) return *this;
    // Climbs one canvas at a time, so the nearest ancestor that overrides sorting wins over the
    // root. The parent can't be null here, as a canvas without one is a root.
    return GetGameObject().Parent()->GetComponentInParent<Canvas>(true)->SortingCanvas();
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* node = GetGameObject().Parent(); node; node = node->Parent()) {
        // Goes on to the top instead of stopping at the first match, so the outermost canvas wins.
        if (auto* c = node->GetComponent<Canvas>()) root = c;
    }
    return *root;
}

ScreenMapping Canvas::Mapping() const {
    const Canvas& root = const_cast<Canvas*>(this)->RootCanvas();
    if (root.renderMode == RenderMode::ScreenSpaceOverlay) return {};
    const Camera* camera = root.worldCamera ? root.worldCamera.Get() : Camera::Main();
    return {camera};
}

void Canvas::FitToScreen() {
    if (!IsRootCanvas()) return;
    auto& object = GetGameObject();
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) rt = &object.AddComponent<RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({Camera::ScreenWidth(), Camera::ScreenHeight()});
    ScreenMapping mapping = Mapping();
    // Overlay mode, or no usable camera: world units are pixels, so a 1080 x 1920 screen puts the
    // centre at (540, 960).
    if (!mapping.camera || mapping.PixelsPerUnit() <= 0) {
        object.SetPosition({Camera::ScreenWidth() / 2, Camera::ScreenHeight() / 2, 0});
        object.SetLocalScale(Vector3::One());
        return;
    }
    Vector3 eye = mapping.camera->GetGameObject().Position();
    object.SetPosition({eye.x, eye.y, eye.z + planeDistance});
    // At 100 pixels per world unit the scale is 0.01, so 100 canvas pixels span one unit.
    float unit = 1 / mapping.PixelsPerUnit();
    object.SetLocalScale({unit, unit, 1});
}

void Canvas::ForceUpdateCanvases() {
    for (auto* canvas : EnabledSet<Canvas>::All()) {
        if (!canvas->IsRootCanvas()) continue;
        canvas->FitToScreen();
        if (auto* rt = canvas->GetGameObject().GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
    }
}

float Canvas::RootCanvasPlane() const { return const_cast<Canvas*>(this)->RootCanvas().planeDistance; }
