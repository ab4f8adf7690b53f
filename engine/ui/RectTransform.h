#pragma once
// The rectangle of a UI object inside its parent's rectangle. The object's local position is the
// pivot's place in the parent's local space (relative to the parent's pivot); anchors pick the
// parent's reference points (fractions of its rectangle); the anchored position is the pivot's
// offset from those references, and sizeDelta is the size beyond the anchors' span.
//
// When a rectangle changes size or pivot, its children keep their anchored positions (they move
// and stretch with their anchors), as they do in the layouts the game's screens are built from.
// Setting a value the rectangle already has changes nothing (the frame's layout does it often).
#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/world/Rect.h"

class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);

    [[nodiscard]] Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    // The rectangle in the object's own local space: its pivot at (0, 0).
    [[nodiscard]] Rect GetRect() const;
    [[nodiscard]] Vector2 Size() const { return GetRect().Size(); }
    // Sets the size along an axis (0 = x, 1 = y) whatever the anchors' span.
    void SetSizeWithCurrentAnchors(int axis, float size);
    void SetSize(Vector2 size);
    // Lower-left, upper-left, upper-right, lower-right, in world space.
    [[nodiscard]] std::array<Vector3, 4> GetWorldCorners() const;

    // The rectangle of `object` as a parent: its RectTransform's, or an empty one at its origin.
    [[nodiscard]] static Rect RectOf(const GameObject* object);

private:
    struct Snapshot {
        RectTransform* child;
        Vector2 anchoredPosition;
        Rect rect;
        std::vector<Snapshot> below;  // only for children whose size follows their parent's
    };
    std::vector<Snapshot> SnapshotChildren() const;
    void Restore(const std::vector<Snapshot>& children);
    template <typename F>
    void ChangeRect(F&& change);
    Vector2 AnchorReference(const Rect& parentRect) const;
    Rect RectIn(const Rect& parentRect) const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
};
