/*
 * Shrinks the button away whenever it is enabled or set up again: both paths run the same tween,
 * whose completion switches off the offer object and then the button's own object. Build assembles
 * the icon, badge and timer label, and wires the click to a handler that does nothing.
 */
#include "economy/SpecialOfferButton.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"

void SpecialOfferButton::OnEnabled() { Hide(); }

void SpecialOfferButton::ReSetupButton() { Hide(); }

void SpecialOfferButton::OpenSpecialOffer() {}

void SpecialOfferButton::Hide() {
    auto self = WeakRef(this);
    // The tween may finish after the button is gone, so the callback holds a weak reference and
    // then does nothing.
    auto hideAll = [self] {
        auto* button = self.Get();
        if (!button) return;
        if (auto* offer = button->offerObject.Get()) offer->SetActive(false);
        button->GetGameObject().SetActive(false);
    };
    // Until the layout has named the offer, the button shrinks as a whole.
    auto* offer = offerObject ? offerObject.Get() : &GetGameObject();
    Tween::Scale(*offer, 0, kHideSeconds).OnComplete(hideAll);
}

SpecialOfferButton& SpecialOfferButton::Build(Ui parent, std::string name) {
    auto& kit = GameButton::BuildIcon(parent, std::move(name), "UI/Icon_Gift", 132);
    Ui ui(kit.GetGameObject());
    auto& widget = ui.Add<SpecialOfferButton>();
    // In a built button the offer and the button are one object.
    widget.offerObject = WeakRef(&kit.GetGameObject());
    Ui badge = ui.Child("Badge").Anchor(Ui::kBottom).Size(184, 60).Offset(0, -34);
    badge.Fill("navyDeep", "pill");
    auto& timer = badge.Child("TimerText").Stretch().Label("", "ButtonSmall", TextAnchor::MiddleCenter);
    timer.wrap = false;
    widget.timerText = WeakRef(&timer);
    kit.button->onClick.AddPersistentListener([self = WeakRef(&widget)] {
        if (self) self->OpenSpecialOffer();
    });
    return widget;
}
