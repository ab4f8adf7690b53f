#pragma once
// The buy dialog of one cosmetic. For now a card with the cosmetic's preview, its Persian name as
// the title and its price; the purchase itself comes with the economy's own work.
#include <string>

#include "framework/ShopDialogs.h"

class CosmeticPreview;
class Text;

class Popup_ShopInventoryItem final : public ShopInventoryItemDialog {
public:
    std::shared_ptr<InventoryItem> inventoryItem;
    std::shared_ptr<StoreItem> storeItem;
    CosmeticAssetState cosmeticAssetState = CosmeticAssetState::Locked;
    std::function<void()> onSuccess, onFail, onRefresh;
    // Editor-set.
    WeakRef<Text> messageText;
    WeakRef<CosmeticPreview> inventoryContentController;

    void Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store, CosmeticAssetState state,
               std::function<void()> success, std::function<void()> fail, std::function<void()> refresh) override;

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] Task<void> ShowPreview(std::shared_ptr<const InventoryItem> item);
};
