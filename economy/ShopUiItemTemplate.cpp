// A shop card: the pack's name over its picture on a lit card, its amount under the picture and
// the green buy button with the price at the foot. It starts at scale 0: the tab pops it in.
#include "economy/ShopUiItem.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"

void ShopUiItem::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kWidth, kHeight);
    auto& card = ui.Add<ShopUiItem>();
    ui.Child("Face").Stretch().Sliced("Shop/Card");
    auto& name = ui.Child("Name").Anchor(Ui::kTop).Size(kWidth - 40, 70).Offset(0, -22).Label("", "Heading",
                                                                                          TextAnchor::MiddleCenter);
    name.wrap = false;
    card.bundleNameText = WeakRef(&name);
    card.bundleImage = WeakRef(&ui.Child("Picture").Anchor(Ui::kTop).Size(190, 190).Offset(0, -90).Picture("Coin"));
    Ui amount = ui.Child("Amount").Anchor(Ui::kTop).Size(kWidth - 40, 60).Offset(0, -282);
    card.normalAmountGO = WeakRef(&amount.Object());
    auto& amountText = amount.Label("", "Amount", TextAnchor::MiddleCenter);
    amountText.wrap = false;
    card.normalAmountText = WeakRef(&amountText);
    card.amountColorForCoin = Ui::Theme().Colour("coin");
    card.amountColorForGem = Ui::Theme().Colour("gem");

    auto& buy = GameButton::Build(ui, "BuyButton", ButtonKind::Success, "", {kWidth - 36, 104});
    Ui(buy.GetGameObject()).Anchor(Ui::kBottom).Offset(0, 16);
    card.buyButton = WeakRef(&buy);
    card.buyPriceText = buy.label;
    Ui::Theme().Apply(*buy.label, "Button");
    auto self = WeakRef(&card);
    buy.button->onClick.AddPersistentListener([self] {
        if (self) self->PurchaseButton();
    });
    root.SetLocalScale({0, 0, 1});
}
