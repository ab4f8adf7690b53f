#pragma once
// The home screen's slot for a special offer. No special offer is sold in this game, so the
// button never stays: each time it is shown its offer shrinks away and the button hides itself.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class SpecialOfferButton final : public Component {
public:
    static constexpr double kHideSeconds = 0.3;

    // Editor-set.
    WeakRef<Text> timerText;
    WeakRef<GameObject> offerObject;

    // Runs the hide again, as when the button is shown.
    void ReSetupButton();
    // There is no offer to open.
    void OpenSpecialOffer();

    // The button as the home page places it.
    static SpecialOfferButton& Build(Ui parent, std::string name = "SpecialOfferButton");

protected:
    void OnEnabled() override;

private:
    void Hide();
};
