/*
 * Scrolls by changing the content's local position; no separate scroll offset is kept. Content and
 * view are compared in the view's local space, and the normalized position is computed from them
 * at each read, so it follows changes of size. A drag first moves the content by the finger's path
 * and then clamps it, and both steps go through MoveContent, which notifies the listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

RectTransform* ScrollRect::View() const {
    if (auto* v = viewport.Get()) return v;
    return GetGameObject().GetComponent<RectTransform>();
}

::Rect ScrollRect::ContentInView() const {
    auto* c = content.Get();
    if (!c) return {};
    ::Rect r = c->GetRect();
    Vector2 offset = c->GetGameObject().LocalPosition().XY();
    Vector3 scale = c->GetGameObject().LocalScale();
    // Position and scale alone map the content into the view's space, which holds only while it is
    // the view's direct child and not rotated.
    return {offset.x + r.x * scale.x, offset.y + r.y * scale.y, r.width * scale.x, r.height * scale.y};
}

float ScrollRect::Normalized(int axis) const {
    auto* view = View();
    if (!view || !content.Get()) return 0;
    ::Rect c = ContentInView(), v = view->GetRect();
    float hidden = axis == 0 ? c.width - v.width : c.height - v.height;
    // Content that fits leaves no range to divide by. SetNormalized then takes the hidden part as
    // 0, so the value returned here does not alter where it puts the content.
    if (hidden <= 0) return axis == 0 ? 0.0f : 1.0f;
    // Vertical: 1 when the content's top meets the viewport's top. Horizontal: 1 at the left end.
    float t = axis == 0 ? (v.x - c.x) / hidden : (v.y - c.y) / hidden;
    return axis == 0 ? 1 - t : t;
}

void ScrollRect::SetNormalized(int axis, float value) {
    auto* view = View();
    // std::clamp lets NaN through, so non-finite values are refused here before they can reach the
    // content's position.
    if (!view || !content.Get() || !std::isfinite(value)) return;
    value = std::clamp(value, 0.0f, 1.0f);
    ::Rect c = ContentInView(), v = view->GetRect();
    float hidden = std::max(axis == 0 ? c.width - v.width : c.height - v.height, 0.0f);
    Vector2 delta;
    if (axis == 0) {
        delta.x = (v.x - (1 - value) * hidden) - c.x;
    } else {
        // With v.y -100, 300 hidden and value 0.5, the content's lower edge belongs at -250; from
        // -400 that is a move of 150.
        delta.y = (v.y - value * hidden) - c.y;
    }
    MoveContent(delta);
}

float ScrollRect::VerticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
float ScrollRect::HorizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalized(0, value.x);
    SetNormalized(1, value.y);
}

void ScrollRect::MoveContent(Vector2 delta) {
    auto* c = content.Get();
    if (!c || (delta.x == 0 && delta.y == 0)) return;
    auto& object = c->GetGameObject();
    Vector3 at = object.LocalPosition();
    object.SetLocalPosition({at.x + delta.x, at.y + delta.y, at.z});
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::Clamp() {
    // Writing back the value just read is what clamps: a reading of 1.2 is limited to 1 in
    // SetNormalized, which moves the content back to its edge.
    if (horizontal) SetNormalized(0, Normalized(0));
    if (vertical) SetNormalized(1, Normalized(1));
}

void ScrollRect::OnDrag(PointerEventData& data) {
    auto* view = View();
    auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (!view || !canvas || !content.Get()) return;
    // The finger's movement in the viewport's local units.
    ScreenMapping mapping = canvas->Mapping();
    float depth = canvas->RootCanvasPlane();
    auto& viewObject = view->GetGameObject();
    Vector3 now = viewObject.InverseTransformPoint(mapping.ToWorld(data.position, depth));
    // Both ends of the movement are converted as points and then subtracted, so the view's own
    // scale and rotation are accounted for.
    Vector3 before = viewObject.InverseTransformPoint(mapping.ToWorld(data.position - data.delta, depth));
    Vector2 delta{horizontal ? now.x - before.x : 0, vertical ? now.y - before.y : 0};
    MoveContent(delta);
    Clamp();
}
