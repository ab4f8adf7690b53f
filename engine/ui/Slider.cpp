/*
 * Turns pointer positions and assigned numbers into a value within the range, and shows it through
 * the anchors of the fill and handle. Every change of value ends in Set, which stores it and moves
 * the rectangles before it notifies, so a listener finds the slider already updated.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

// Moving a bound clamps the current value again: with a value of 0.2, a new minimum of 0.5 makes
// it 0.5 and notifies.
void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
}
void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
}
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float newValue, bool notify) {
    // The bounds may be given in either order, but std::clamp needs the lower one first.
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    // NaN would pass through the clamp, so non-finite input becomes the lower bound.
    float clamped = std::isfinite(newValue) ? std::clamp(newValue, low, high) : low;
    if (wholeNumbers) clamped = std::round(clamped);
    bool changed = clamped != value;
    value = clamped;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(minValue + (maxValue - minValue) * normalized); }

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    auto place = [&](RectTransform& rect, bool isFill) {
        Vector2 min = rect.AnchorMin(), max = rect.AnchorMax();
        float& low = horizontal ? min.x : min.y;
        float& high = horizontal ? max.x : max.y;
        if (isFill) {
            // A reversed slider fills from its far end: n = 0.25 spans 0.75 to 1.
            low = reversed ? 1 - n : 0;
            high = reversed ? 1 : n;
        } else {
            low = high = reversed ? 1 - n : n;
        }
        rect.SetAnchors(min, max);
    };
    if (auto* fill = fillRect.Get()) place(*fill, true);
    if (auto* handle = handleRect.Get()) place(*handle, false);
}

void Slider::SetFromPointer(Vector2 screen) {
    if (!IsInteractable()) return;
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (!rect || !canvas) return;
    ScreenMapping mapping = canvas->Mapping();
    Vector3 local = GetGameObject().InverseTransformPoint(mapping.ToWorld(screen, canvas->RootCanvasPlane()));
    ::Rect r = rect->GetRect();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float span = horizontal ? r.width : r.height;
    if (span <= 0) return;
    float t = horizontal ? (local.x - r.x) / span : (local.y - r.y) / span;
    t = std::clamp(t, 0.0f, 1.0f);
    // Mirrors the fraction to match the reversed anchors placed by UpdateVisuals.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }
