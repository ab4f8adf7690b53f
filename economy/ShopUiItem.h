#pragma once
// One card of the shop tab: a coin or gem pack with its name, picture, amount in the currency's
// colour and its price in toman on the buy button. A tap hands the pack to the tab's buy action;
// while that pack's purchase runs the button shows its disabled face and takes no tap.
#include <functional>
#include <memory>

#include "economy/StoreItem.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"

class GameButton;
class Image;
class Text;

class ShopUiItem final : public Component {
public:
    static constexpr const char* kTemplateKey = "ShopUiItem";
    static constexpr float kWidth = 320, kHeight = 470;
    using BuyAction = std::function<void(std::shared_ptr<const ShopStoreItem>)>;

    // Editor-set.
    WeakRef<Text> bundleNameText;
    WeakRef<Image> bundleImage;
    WeakRef<GameObject> normalAmountGO;
    WeakRef<Text> normalAmountText;
    WeakRef<Text> buyPriceText;
    WeakRef<GameButton> buyButton;
    Color amountColorForCoin, amountColorForGem;

    std::shared_ptr<const ShopStoreItem> shopStoreItem;
    BuyAction TryPurchase;

    // Fills the card from `pack`, which the tab has checked can be shown.
    void Setup(std::shared_ptr<const ShopStoreItem> pack, BuyAction action);
    // The card's button: "BUTTON", then the buy action with the pack; nothing while purchasing.
    void PurchaseButton();
    void SetPurchasing(bool purchasing);
    [[nodiscard]] bool Purchasing() const { return purchasing; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    bool purchasing = false;
};
