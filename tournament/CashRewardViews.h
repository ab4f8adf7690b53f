#pragma once
// Small view steps the tournament's screens share: showing a part, the loading overlay, and the
// key progress slider that glides to a new count when its chest stays the same.
#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/widgets/LoadingAnimation.h"

namespace CashRewardViews {

inline constexpr double kSliderSeconds = 0.2;

inline void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

template <typename T>
void Show(const WeakRef<T>& component, bool shown) {
    if (auto* c = component.Get()) c->GetGameObject().SetActive(shown);
}

inline void SetText(const WeakRef<Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->text = value;
}

inline void Overlay(const WeakRef<LoadingAnimation>& loading, bool shown) {
    if (auto* overlay = loading.Get()) shown ? overlay->EnableLoadingAnimation() : overlay->DisableLoadingAnimation();
}

// Keys toward a chest of `needed` keys: a glide from the slider's value when its maximum is that
// chest's already, otherwise the new maximum and the count at once. The glide's tween is kept in
// `tween`; a glide still running is stopped first.
void ShowKeys(const WeakRef<Slider>& slider, Tween& tween, int32_t needed, int32_t keys);

}  // namespace CashRewardViews
