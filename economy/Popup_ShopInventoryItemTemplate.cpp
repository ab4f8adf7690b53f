// The cosmetic dialog's layout: the preview on a raised square, the rarity under it, the buy and
// select buttons in one place (one of them shows at a time) and a line for what went wrong.
#include "economy/CosmeticLook.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/CatalogueWidget.h"
#include "framework/cosmetics/CosmeticPreview.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/BuyButtonController.h"
#include "framework/widgets/TemplateBuilders.h"

// Builds the object tree and fills the references the dialog reads at run time. The component is
// added before BuildDialogRoot, which needs it as an argument.
void Popup_ShopInventoryItem::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& popup = root.AddComponent<Popup_ShopInventoryItem>();
    auto& card = detail::BuildDialogRoot(root, popup, {900, 980});
    // A generic title that stands until SetupAsync puts the cosmetic's name in its place.
    popup.SetTitle("آیتم");
    popup.rarityColors = CosmeticLook::RarityColors();

    Ui stage = card.Content().Child("PreviewStage").Anchor(Ui::kTop).Size(420, 420).Offset(0, -10);
    stage.Frame("row");
    Ui preview = stage.Child("Preview").Stretch({24, 24, 24, 24});
    popup.inventoryContentController = WeakRef(InstantiateWidget<CosmeticPreview>(preview.Object()));

    Text& rarity = card.Content().Child("Rarity").Anchor(Ui::kTop).Size(600, 70).Offset(0, -450)
                       .Label("", "Heading", TextAnchor::MiddleCenter);
    rarity.wrap = false;
    popup.rarityText = WeakRef(&rarity);

    // Both buttons are centred in this one 440 by 150 area and overlap, which works because the
    // state methods hide one before showing the other.
    Ui actions = card.Content().Child("Actions").Anchor(Ui::kBottom).Size(440, 150).Offset(0, 90);
    auto& buy = BuyButtonController::Build(actions, "BuyButton");
    Ui(buy.GetGameObject()).Anchor(Ui::kCenter);
    popup.buyButtonController = WeakRef(&buy);
    // The label is a starting value; BindSelect replaces it with the text of the action it binds.
    auto& select = GameButton::Build(actions, "SelectButton", ButtonKind::Primary, "انتخاب", {400, 140});
    Ui(select.GetGameObject()).Anchor(Ui::kCenter);
    popup.selectButton = WeakRef(&select);
    // Both start hidden because the right one is known only once UpdateCosmeticState runs, after
    // the wait for the preview's name.
    buy.GetGameObject().SetActive(false);
    select.GetGameObject().SetActive(false);

    Text& message = card.Content().Child("Message").Anchor(Ui::kBottom).Size(780, 60).Offset(0, 10)
                        .Label("", "BodyMuted", TextAnchor::MiddleCenter);
    message.wrap = false;
    popup.messageText = WeakRef(&message);
}
