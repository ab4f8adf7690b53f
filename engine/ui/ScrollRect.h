#pragma once
// A scroll view: `content` moves inside `viewport` (the content's parent; the scroll view's own rectangle
// when not set) when dragged, kept inside so no empty space shows. The normalized position is
// 1 at the top (or the left) and 0 at the bottom (or the right end).
//
// `content` must be a child of `viewport`.
#include "engine/Vector2.h"
#include "engine/WeakRef.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

class ScrollRect : public Component, public IDragHandler {
public:
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    UiEvent<Vector2> onValueChanged;

    [[nodiscard]] float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    [[nodiscard]] float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    [[nodiscard]] Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 value);
    void StopMovement() {}

    void OnDrag(PointerEventData& data) override;

private:
    RectTransform* View() const;
    // The content's rectangle in the viewport's local space.
    ::Rect ContentInView() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    void MoveContent(Vector2 delta);
    void Clamp();
};
