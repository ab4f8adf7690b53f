#pragma once
// The offer of a coin or gem pack when the wallet falls short. For now a card naming the pack;
// buying it comes with the economy's own work.
#include "framework/ShopDialogs.h"

class Text;

class Popup_DynamicShopOffer final : public DynamicShopOfferDialog {
public:
    std::shared_ptr<StoreItem> pack;
    std::function<void()> onSuccess, onFail;
    WeakRef<Text> messageText;  // editor-set

    void Setup(std::shared_ptr<StoreItem> offered, std::function<void()> success, std::function<void()> fail) override;

    static void BuildTemplate(GameObject& root);
};
