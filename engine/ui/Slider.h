#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle (and a handle) along the
// slider; dragging or tapping along it sets the value while it is interactable.
#include "engine/WeakRef.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UiEvent<float> onValueChanged;
    WeakRef<RectTransform> fillRect;
    WeakRef<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;

    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    float Value() const { return value; }
    // Clamped to the range (and rounded with wholeNumbers); notifies when it changes.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    [[nodiscard]] float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    void Set(float newValue, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screen);

    float minValue = 0, maxValue = 1, value = 0;
};
