/*
 * Derives a UI object's rectangle from its anchors, pivot and sizeDelta and its parent's
 * rectangle, and converts between anchored and local positions. Only the local position is stored
 * on the object, so a change to a rectangle would shift the anchored positions measured from it.
 * The setters that alter the rectangle therefore go through ChangeRect, which records those
 * positions, makes the change and puts them back.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"

Rect RectTransform::RectOf(const GameObject* object) {
    if (object) {
        if (auto* rt = object->GetComponent<RectTransform>()) return rt->GetRect();
    }
    return {};
}

// Anchors 0 to 1 in a parent 200 wide with sizeDelta -20 give a width of 180; pivot 0.5 then puts
// the left edge at -90.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    Vector2 span{(anchorMax.x - anchorMin.x) * parentRect.width, (anchorMax.y - anchorMin.y) * parentRect.height};
    Vector2 size = span + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::GetRect() const {
    // Anchored at a point, the size is sizeDelta whatever the parent's size: no need to ask it.
    if (anchorMin == anchorMax) return RectIn({});
    // A stretched parent asks its own parent in turn, so this climbs until a point-anchored or
    // parentless rectangle.
    return RectIn(RectOf(GetGameObject().Parent()));
}

// The pivot picks the point between the two anchors: anchors at -100 and 100 with pivot 0.25 give
// -50.
Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    Vector2 min{parentRect.x + anchorMin.x * parentRect.width, parentRect.y + anchorMin.y * parentRect.height};
    Vector2 max{parentRect.x + anchorMax.x * parentRect.width, parentRect.y + anchorMax.y * parentRect.height};
    return {min.x + (max.x - min.x) * pivot.x, min.y + (max.y - min.y) * pivot.y};
}

Vector2 RectTransform::AnchoredPosition() const {
    return GetGameObject().LocalPosition().XY() - AnchorReference(RectOf(GetGameObject().Parent()));
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    auto& object = GetGameObject();
    Vector2 at = AnchorReference(RectOf(object.Parent())) + value;
    object.SetLocalPosition({at.x, at.y, object.LocalPosition().z});
}

std::vector<RectTransform::Snapshot> RectTransform::SnapshotChildren() const {
    std::vector<Snapshot> out;
    const auto& object = GetGameObject();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        auto* child = object.GetChild(i)->GetComponent<RectTransform>();
        if (!child) continue;
        Snapshot s{child, child->AnchoredPosition(), child->GetRect(), {}};
        // A point-anchored child keeps its size when the parent changes, so nothing below it needs
        // recording.
        if (child->anchorMin != child->anchorMax) s.below = child->SnapshotChildren();
        out.push_back(std::move(s));
    }
    return out;
}

void RectTransform::Restore(const std::vector<Snapshot>& children) {
    for (const auto& s : children) {
        s.child->SetAnchoredPosition(s.anchoredPosition);
        // If the child's rectangle came out unchanged, the references of its children did too, and
        // their positions still hold.
        if (!s.below.empty() && s.child->GetRect() != s.rect) s.child->Restore(s.below);
    }
}

// Both recordings must come before `change`, as anchored positions are computed from the current
// fields. `change` must write the fields directly; calling a setter would nest another record and
// restore.
template <typename F>
void RectTransform::ChangeRect(F&& change) {
    Vector2 anchored = AnchoredPosition();
    auto children = SnapshotChildren();
    change();
    SetAnchoredPosition(anchored);
    Restore(children);
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (value == anchorMin) return;
    ChangeRect([&] { anchorMin = value; });
}
void RectTransform::SetAnchorMax(Vector2 value) {
    if (value == anchorMax) return;
    ChangeRect([&] { anchorMax = value; });
}
// Changing both anchors in one step records and restores the subtree once, with no half-changed
// rectangle in between.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin && max == anchorMax) return;
    ChangeRect([&] {
        anchorMin = min;
        anchorMax = max;
    });
}
void RectTransform::SetPivot(Vector2 value) {
    if (value == pivot) return;
    ChangeRect([&] { pivot = value; });
}
void RectTransform::SetSizeDelta(Vector2 value) {
    if (value == sizeDelta) return;
    ChangeRect([&] { sizeDelta = value; });
}

// Solves for the sizeDelta that gives the size: 200 across a full span of 300 needs -100.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect parent = RectOf(GetGameObject().Parent());
    Vector2 delta = sizeDelta;
    if (axis == 0) {
        delta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
    } else {
        delta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
    }
    SetSizeDelta(delta);
}

void RectTransform::SetSize(Vector2 size) {
    SetSizeWithCurrentAnchors(0, size.x);
    SetSizeWithCurrentAnchors(1, size.y);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    const auto& object = GetGameObject();
    return {object.TransformPoint({r.x, r.y, 0}), object.TransformPoint({r.x, r.y + r.height, 0}),
            object.TransformPoint({r.x + r.width, r.y + r.height, 0}), object.TransformPoint({r.x + r.width, r.y, 0})};
}
