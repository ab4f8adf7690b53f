#pragma once
// One card of the inventory grid: the cosmetic's preview, its Persian title, its rarity in the
// rarity's colour, and a look and buttons that follow the card's state. A tap opens the
// cosmetic's dialog; a cosmetic that is earned rather than sold shows the way to the
// progression path instead. The card tells its grid of a purchase, an equip and a failed
// purchase through the two actions the grid hands it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/CosmeticAssetState.h"
#include "economy/InventoryItem.h"
#include "economy/StoreItem.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class BuyButtonController;
class Button;
class CosmeticPreview;
class Image;
class Text;

class CosmeticItemPresenter final : public Component {
public:
    using RefreshAction = std::function<void(InventoryItemType)>;

    // Editor-set.
    WeakRef<Image> backgroundImage;
    WeakRef<Text> titleText;
    WeakRef<Text> rarityText;
    std::vector<Color> rarityColors;  // by rarity value
    WeakRef<CosmeticPreview> inventoryContentController;
    WeakRef<BuyButtonController> buyButtonController;
    WeakRef<Button> itemButton;
    WeakRef<Button> showButton;
    WeakRef<GameObject> selectedMark;

    std::shared_ptr<InventoryItem> inventoryItem;
    std::shared_ptr<StoreItem> storeItem;
    CosmeticAssetState cosmeticState = CosmeticAssetState::Locked;
    std::function<void()> openShopPanelMainAction;
    RefreshAction refreshInventoryAction;

    // The grid starts it and does not wait; it ends when the title is in.
    [[nodiscard]] Task<void> Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store,
                                   CosmeticAssetState state, std::function<void()> openShop, RefreshAction refresh);
    void SetRarity(int rarity);
    void SetTitle(const std::string& title);
    void SetSelectedItem();
    void SetUnLockedItem();
    void SetLockedItem();
    void SetUnLockedNotSelectable();
    // The applied look of `state`.
    void ApplyState(CosmeticAssetState state);
    void OpenPopupShopAvatarItem();
    void ProccessFail();
    void OpenPopupProgression();

    static void BuildTemplate(GameObject& root);
    static void BuildBoardTemplate(GameObject& root);

private:
    void BindItemButton();
};
