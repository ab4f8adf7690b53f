/*
 * Works out where a scroll list's content must stand to bring one child to the list's origin, and
 * returns the running tween that takes it there.
 */
#include "framework/widgets/ScrollToChild.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/Popup.h"

Tween ScrollToChild(Popup& popup, ScrollRect& view, RectTransform& content, const GameObject& child, const Vector3& offset,
                    double seconds) {
    // Layout changes still pending would leave the positions and sizes read below out of date.
    Canvas::ForceUpdateCanvases();
    const auto& viewObject = view.GetGameObject();
    const Vector3 c = viewObject.InverseTransformPoint(content.GetGameObject().Position());
    const Vector3 r = viewObject.InverseTransformPoint(child.Position()) + offset;
    // Content at y 0 and a child at y -500 in the list's space give a goal of 500.
    Vector2 goal{c.x - r.x, c.y - r.y};
    const auto* viewport = view.viewport ? &view.viewport->GetGameObject() : &view.GetGameObject();
    // Content 1200 tall in a viewport of 800 leaves a room of 400, so that goal of 500 becomes
    // 400. Content shorter than the viewport has no room and goes to 0.
    const float room = std::max(0.0f, content.Size().y - RectTransform::RectOf(viewport).height);
    goal.y = std::clamp(goal.y, 0.0f, room);
    // Only the vertical position moves.
    goal.x = content.AnchoredPosition().x;
    auto self = WeakRef(&popup);
    auto* rect = &content;
    Tween tween = Tween::To(
        &popup, [rect] { return rect->AnchoredPosition(); },
        [self, rect](const Vector2& position) {
            if (self && !self->IsCloseCalled) rect->SetAnchoredPosition(position);
        },
        goal, seconds);
    tween.SetEase(Ease::OutCubic);
    return tween;
}
