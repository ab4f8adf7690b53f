#pragma once
// The dialog of one cosmetic: its name, rarity and preview, and the one action that fits the
// player's relation to it: equip it, buy it with coins or gems, or go to the dialog that grants
// it. The inventory's cards open it with the card's state; the match's pickers for a locked
// pack the player can afford.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "framework/ShopDialogs.h"

class BuyButtonController;
class Button;
class CosmeticLoader;
class CosmeticPreview;
class GameButton;
class NakamaManager;
class Text;

class Popup_ShopInventoryItem final : public ShopInventoryItemDialog {
public:
    static constexpr const char* kConnectionMessage = "ارتباط با سرور برقرار نشد. دوباره تلاش کنید.";

    // Editor-set.
    WeakRef<Text> rarityText;
    std::vector<Color> rarityColors;  // by rarity value
    WeakRef<BuyButtonController> buyButtonController;
    WeakRef<GameButton> selectButton;
    WeakRef<CosmeticPreview> inventoryContentController;
    WeakRef<Text> messageText;  // what went wrong with the last call, empty otherwise

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::shared_ptr<NakamaManager> nakamaManager;

    std::shared_ptr<InventoryItem> inventoryItem;
    std::shared_ptr<StoreItem> storeItem;
    CosmeticAssetState cosmeticState = CosmeticAssetState::Locked;
    std::function<void()> succeededAction, failureAction, refreshInventoryAction;

    void Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store, CosmeticAssetState state,
               std::function<void()> succeeded, std::function<void()> failure,
               std::function<void()> refreshInventory) override;
    void Close() override;

    void SetRarity(int rarity);
    void UpdateCosmeticState();
    void SetSelected();
    void SetSelectable();
    void SetSetUnLockedNotSelectable();
    void SetPurchasable();
    void SetNotPurchasable();
    void BuyAction();
    void SelectAction();
    void NotPurchasableAction();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> SetupAsync();
    [[nodiscard]] Task<void> Buy(std::string entryName);
    [[nodiscard]] Task<void> Select(std::shared_ptr<InventoryItem> item);
    [[nodiscard]] bool Owned() const;
    void ShowLoading(bool shown);
    void ShowMessage(const std::string& text);
    void BindSelect(std::string label, void (Popup_ShopInventoryItem::*action)());
};
