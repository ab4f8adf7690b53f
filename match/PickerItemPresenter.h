#pragma once
// One entry of a cosmetic picker: the cosmetic's picture on a card, a lock over it while the
// player does not own it, and a tap that hands the item to the picker.
#include <functional>
#include <memory>

#include "economy/CosmeticAssetState.h"
#include "economy/InventoryItem.h"
#include "economy/StoreItem.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class Button;
class Image;
class NakamaManager;
class Text;

class PickerItemPresenter : public Component {
public:
    using ClickAction = std::function<void(std::shared_ptr<InventoryItem>)>;

    std::shared_ptr<NakamaManager> nakamaManager;
    // Editor-set.
    WeakRef<Image> backgroundImage;
    Color lockColor;
    WeakRef<GameObject> lockGameObject;
    WeakRef<Button> button;
    WeakRef<GameObject> priceGameObject;  // the price under a locked entry that the store sells
    WeakRef<Image> priceIcon;
    WeakRef<Text> priceText;

    std::shared_ptr<InventoryItem> inventoryItem;
    std::shared_ptr<StoreItem> storeItem;
    CosmeticAssetState cosmeticState = CosmeticAssetState::Locked;

    [[nodiscard]] Task<void> Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store,
                                   CosmeticAssetState state, ClickAction onClick);
    void SetCosmeticState(CosmeticAssetState state);

protected:
    void OnCreated() override;
    // Puts the cosmetic's picture on the entry.
    [[nodiscard]] virtual Task<void> ShowPicture(std::string itemName) = 0;

private:
    void ShowPrice();
};
