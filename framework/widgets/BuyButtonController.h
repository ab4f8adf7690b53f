#pragma once
// The price button of the shop item dialog and the cosmetic cards: a coin or gem icon and the
// amount. Its users wire the button's click themselves.
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "server/CurrencyData.h"

class BuyButtonController : public Component {
public:
    // Editor-set.
    WeakRef<Button> buyButton;
    WeakRef<GameObject> coinCurrencyGameObject;
    WeakRef<GameObject> gemCurrencyGameObject;
    WeakRef<Text> priceText;

    [[nodiscard]] Button* BuyButton() const { return buyButton.Get(); }
    // Coin or gem shows its icon and hides the other; another kind keeps the icons as they are.
    // No data hides both and empties the price.
    void SwitchCurrencyUI(const std::optional<CurrencyData>& data);
    void ResetButton(const std::function<void(Button&)>& action);

    static BuyButtonController& Build(class Ui parent, std::string name);
};
