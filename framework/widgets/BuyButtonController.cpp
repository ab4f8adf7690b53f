/*
 * Shows a price on a buy button as an amount beside a coin or gem icon. Build() creates both icons
 * and wires the references, and SwitchCurrencyUI() later picks the icon and writes the amount.
 */
#include "framework/widgets/BuyButtonController.h"

#include <string>

#include "engine/GameObject.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"

void BuyButtonController::SwitchCurrencyUI(const std::optional<CurrencyData>& data) {
    auto* coin = coinCurrencyGameObject.Get();
    auto* gem = gemCurrencyGameObject.Get();
    // No data means no price: both icons are hidden and the amount is cleared. Each reference is
    // tested separately, so a button lacking one part still updates the others.
    if (!data) {
        if (coin) coin->SetActive(false);
        if (gem) gem->SetActive(false);
        if (auto* text = priceText.Get()) text->text.clear();
        return;
    }
    if (data->CurrencyType == CurrencyType::Gem) {
        if (gem) gem->SetActive(true);
        if (coin) coin->SetActive(false);
    } else if (data->CurrencyType == CurrencyType::Coin) {
        if (coin) coin->SetActive(true);
        if (gem) gem->SetActive(false);
    }
    if (auto* text = priceText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(data->Amount));
}

// Hands the button to the caller's action; an empty action or an unset button makes this do
// nothing.
void BuyButtonController::ResetButton(const std::function<void(Button&)>& action) {
    if (action && buyButton) action(*buyButton.Get());
}

BuyButtonController& BuyButtonController::Build(Ui parent, std::string name) {
    auto& face = GameButton::Build(parent, std::move(name), ButtonKind::Success, "", {340, 130});
    Ui ui(face.GetGameObject());
    auto& controller = ui.Add<BuyButtonController>();
    controller.buyButton = face.button;
    Ui price = ui.Child("Price").Stretch({24, 24, 10, 14}).Row(12, {}, TextAnchor::MiddleCenter);
    auto& text = price.Child("Amount").Size(180, 90).Label("", "Amount", TextAnchor::MiddleCenter);
    text.wrap = false;
    controller.priceText = WeakRef(&text);
    Ui coin = price.Child("Coin").Size(84, 84);
    coin.Picture("Currency/Coin");
    Ui gem = price.Child("Gem").Size(84, 84);
    gem.Picture("Currency/Gem");
    // The coin is the icon shown until SwitchCurrencyUI() runs. With one icon the row needs 180 +
    // 12 + 84 = 276 of the button's 340 width.
    gem.Object().SetActive(false);
    controller.coinCurrencyGameObject = WeakRef(&coin.Object());
    controller.gemCurrencyGameObject = WeakRef(&gem.Object());
    return controller;
}
