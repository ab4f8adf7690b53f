#pragma once
// The economy's buy dialog of one cosmetic and its pack offer, as the screens below the economy
// folder open them: by catalogue key, then set up. The dialogs themselves live with the economy.
#include <functional>
#include <memory>

#include "economy/CosmeticAssetState.h"
#include "economy/InventoryItem.h"
#include "economy/StoreItem.h"
#include "framework/core/Popup.h"

class ShopInventoryItemDialog : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ShopInventoryItem";

    // `onSuccess` runs once the cosmetic is bought; `onFail` when the purchase fails; `onRefresh`
    // when the opener's list should be read again. Any of them may be empty.
    virtual void Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> storeItem,
                       CosmeticAssetState state, std::function<void()> onSuccess, std::function<void()> onFail,
                       std::function<void()> onRefresh) = 0;
};

class DynamicShopOfferDialog : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_DynamicShopOffer";

    // Offers the coin or gem pack `pack`; none: there is no pack to offer.
    virtual void Setup(std::shared_ptr<StoreItem> pack, std::function<void()> onSuccess,
                       std::function<void()> onFail) = 0;
};
