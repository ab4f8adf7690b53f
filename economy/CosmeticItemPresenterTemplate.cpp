// The cosmetic card's two layouts: a square card for most kinds and a tall one for boards. The
// preview fills the card's upper part, the title and rarity sit under it, and the price button,
// the show button and the selected mark share the card's foot.
#include "economy/CosmeticItemPresenter.h"
#include "economy/CosmeticLook.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CatalogueWidget.h"
#include "framework/cosmetics/CosmeticPreview.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/BuyButtonController.h"

namespace {

// The card's own price button: a small face with the amount and a coin or gem.
BuyButtonController& PriceButton(Ui foot) {
    auto& face = GameButton::Build(foot, "PriceButton", ButtonKind::Success, "", {236, 84});
    Ui ui(face.GetGameObject());
    ui.Anchor(Ui::kCenter);
    auto& controller = ui.Add<BuyButtonController>();
    controller.buyButton = face.button;
    Ui row = ui.Child("Price").Stretch({18, 18, 6, 10}).Row(8, {}, TextAnchor::MiddleCenter);
    auto& amount = row.Child("Amount").Size(130, 64).Label("", "Amount", TextAnchor::MiddleCenter);
    amount.wrap = false;
    amount.fontSize = 34;
    controller.priceText = WeakRef(&amount);
    Ui coin = row.Child("Coin").Size(54, 54);
    coin.Picture("Currency/Coin");
    Ui gem = row.Child("Gem").Size(54, 54);
    gem.Picture("Currency/Gem");
    gem.Object().SetActive(false);
    controller.coinCurrencyGameObject = WeakRef(&coin.Object());
    controller.gemCurrencyGameObject = WeakRef(&gem.Object());
    return controller;
}

void BuildCard(GameObject& root, Vector2 size, float previewHeight) {
    Ui card = Ui(root).Size(size.x, size.y);
    auto& presenter = card.Add<CosmeticItemPresenter>();
    presenter.rarityColors = CosmeticLook::RarityColors();
    auto& background = card.Frame("row");
    background.raycastTarget = true;
    presenter.backgroundImage = WeakRef(&background);
    presenter.itemButton = WeakRef(&card.Add<Button>());

    // From the top: the preview, the title, the rarity; the foot at the bottom.
    Ui preview = card.Child("Preview").Anchor(Ui::kTop).Size(size.x - 60, previewHeight).Offset(0, -18);
    if (auto* content = InstantiateWidget<CosmeticPreview>(preview.Object())) {
        presenter.inventoryContentController = WeakRef(content);
        content->GetGameObject().SetActive(false);
    }
    const float textTop = -(18 + previewHeight + 4);
    Text& title = card.Child("Title").Anchor(Ui::kTop).Size(size.x - 16, 46).Offset(0, textTop)
                      .Label("", "Body", TextAnchor::MiddleCenter);
    title.wrap = false;
    title.fontSize = 25;
    presenter.titleText = WeakRef(&title);
    Text& rarity = card.Child("Rarity").Anchor(Ui::kTop).Size(size.x - 16, 38).Offset(0, textTop - 44)
                       .Label("", "BodyMuted", TextAnchor::MiddleCenter);
    rarity.wrap = false;
    rarity.fontSize = 24;
    presenter.rarityText = WeakRef(&rarity);

    Ui foot = card.Child("Foot").Anchor(Ui::kBottom).Size(size.x - 30, 84).Offset(0, 16);
    auto& price = PriceButton(foot);
    presenter.buyButtonController = WeakRef(&price);
    auto& show = GameButton::Build(foot, "ShowButton", ButtonKind::Secondary, "مشاهده", {236, 84});
    Ui(show.GetGameObject()).Anchor(Ui::kCenter);
    if (auto* label = show.label.Get()) label->fontSize = 30;
    presenter.showButton = show.button;
    Ui mark = foot.Child("SelectedMark").Anchor(Ui::kCenter).Size(200, 72);
    mark.Fill("success", "pill");
    Ui markRow = mark.Child("Row").Stretch({10, 10, 4, 4}).Row(8, {}, TextAnchor::MiddleCenter);
    markRow.Child("Check").Size(46, 46).Picture("UI/Icon_Check");
    Text& inUse = markRow.Child("Label").Size(100, 60).Label("فعال", "Body", TextAnchor::MiddleCenter);
    inUse.wrap = false;
    inUse.fontSize = 28;
    presenter.selectedMark = WeakRef(&mark.Object());
    price.GetGameObject().SetActive(false);
    show.GetGameObject().SetActive(false);
    mark.Object().SetActive(false);
}

}  // namespace

void CosmeticItemPresenter::BuildTemplate(GameObject& root) { BuildCard(root, {300, 400}, 190); }

void CosmeticItemPresenter::BuildBoardTemplate(GameObject& root) { BuildCard(root, {460, 620}, 400); }
