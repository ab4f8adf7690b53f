#pragma once
// The offer of one coin or gem pack for real money when the wallet falls short of a price: the
// pack as a shop card shows it and a buy button. The first result says how it went in a short
// message and closes the offer; a result that comes after the player closed it still shows its
// message. While its purchase runs the buy button shows its disabled face and takes no tap.
#include <functional>
#include <memory>

#include "economy/FailedPurchase.h"
#include "framework/ShopDialogs.h"

class GameButton;
class Image;
class Text;

class Popup_DynamicShopOffer final : public DynamicShopOfferDialog {
public:
    static constexpr const char* kLocation = "Popup_DynamicShopOffer";
    static constexpr float kMessageSeconds = 1;

    // Editor-set.
    WeakRef<Text> bundleNameText;
    WeakRef<Image> bundleImage;
    WeakRef<Text> amountText;
    WeakRef<Text> buyPriceText;
    WeakRef<GameButton> buyButton;

    std::shared_ptr<StoreItem> storeItem;
    std::function<void()> succeededAction, failureAction;

    void Setup(std::shared_ptr<StoreItem> pack, std::function<void()> succeeded, std::function<void()> failed) override;
    // "BUTTON", then TryPurchase of the offered pack; nothing while its purchase runs.
    void BuyButton();
    void TryPurchase(const std::shared_ptr<StoreItem>& pack);
    void PurchaseCallBack(bool success, PurchaseFailReason reason, std::shared_ptr<const ShopStoreItem> pack);
    void Close() override;
    [[nodiscard]] bool Purchasing() const { return purchasing; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    // The wallet refresh and the message of a result; needs no dialog.
    static void Announce(bool success);

    bool purchasing = false;
};
