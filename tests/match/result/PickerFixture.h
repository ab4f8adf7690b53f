/*
 * Builds the services that the picker and result screen tests run on and fills them with known
 * data. FillPickerCatalogue creates the loaders and the manager, registers them with the service
 * locator, then uses the small helpers to add items, prices and packs. The manager it returns is
 * the registered one, so a test can change items, prices or wallet through it, and should do so
 * before opening a picker that reads them. The services and the finder are registered globally and
 * not tied to the driver's lifetime.
 */
#pragma once
// A signed-in facade with a small cosmetic catalogue, registered with the services the pickers
// find: phrases and stickers owned, free, for gems, for coins, not sold, offer-only and missing
// from the build, their store entries, a shop of coin and gem packs and a wallet.
#include <memory>
#include <string>

#include "app/NakamaGameServer.h"
#include "economy/InventoryItem.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/core/IGameServer.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/support/SceneDriver.h"

namespace picker_fixture {

// Returns the stored item so a caller can set further fields on it, such as IsFree; the reference
// holds as long as the dictionary keeps the item. A set other than "chat" or "sticker" gives the
// Avatar type.
inline InventoryItem& Item(NakamaManager& nakama, const std::string& name, const std::string& set) {
    auto item = std::make_shared<InventoryItem>();
    item->ItemName = name;
    item->ItemSet = set;
    item->ItemType = set == "chat" ? InventoryItemType::Chat : set == "sticker" ? InventoryItemType::Sticker : InventoryItemType::Avatar;
    nakama.inventoryItemDictionary.Set(name, item);
    return *item;
}
// Fills the cost, for an entry the player pays for; Pack fills the reward instead, for what a
// purchase hands out.
inline std::shared_ptr<StoreItem> Priced(const std::string& name, CurrencyType type, int32_t amount) {
    auto item = std::make_shared<StoreItem>();
    item->ItemName = name;
    item->Cost.Currencies.push_back(CurrencyData{type, amount, std::nullopt});
    return item;
}
inline std::shared_ptr<StoreItem> Pack(const std::string& name, CurrencyType type, int32_t amount) {
    auto item = std::make_shared<StoreItem>();
    item->ItemName = name;
    item->Reward.Currencies.push_back(CurrencyData{type, amount, std::nullopt});
    return item;
}

}  // namespace picker_fixture

inline std::shared_ptr<NakamaManager> FillPickerCatalogue(SceneDriver& driver) {
    using namespace picker_fixture;
    IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
    // Waits for the data, because the cosmetic loader below is built from it.
    auto data = driver.Catalogue()
                    .LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject")
                    .WaitForCompletion();
    auto assets = std::make_shared<AssetLoader>();
    ServiceLocator::Register(assets);
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(assets, data));
    // A broker that is already registered stays, along with whoever subscribed to it.
    if (!ServiceLocator::TryFind<EventBroker>()) ServiceLocator::Register(std::make_shared<EventBroker>());
    auto nakama = std::make_shared<NakamaManager>();
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("self-id", "self", "من", "", 7);
    ServiceLocator::Register(nakama);
    auto& n = *nakama;

    Item(n, "cosmetic_chat_default", "chat");
    Item(n, "cosmetic_chat_heart", "chat");
    Item(n, "cosmetic_chat_missing", "chat");  // not in the build
    Item(n, "cosmetic_chat_thumb", "chat");
    // Free, yet neither owned nor given a store entry below, so the picker shows it locked without
    // a price.
    Item(n, "cosmetic_chat_clock", "chat").IsFree = true;
    Item(n, "cosmetic_sticker_default", "sticker");
    Item(n, "cosmetic_sticker_love", "sticker");
    Item(n, "cosmetic_sticker_wow", "sticker").PurchaseState =
        CosmeticPurchaseState{CosmeticPurchaseStateEnumType::NonPurchasable};
    Item(n, "cosmetic_sticker_sad", "sticker").PurchaseState =
        CosmeticPurchaseState{CosmeticPurchaseStateEnumType::OfferOnly};
    Item(n, "cosmetic_avatar_default", "avatar");
    // The phrase missing from the build is owned on purpose: owning it must not bring it into the
    // list.
    n.ownedInventoryItemList = {"cosmetic_chat_default", "cosmetic_sticker_default", "cosmetic_chat_missing"};

    auto& inventory = n.economyDictionary[EconomyCategoryType::Inventory];
    inventory.Set("cosmetic_chat_heart", Priced("cosmetic_chat_heart", CurrencyType::Gem, 50));
    inventory.Set("cosmetic_chat_thumb", Priced("cosmetic_chat_thumb", CurrencyType::Coin, 300));
    inventory.Set("cosmetic_sticker_love", Priced("cosmetic_sticker_love", CurrencyType::Gem, 80));
    auto& shop = n.economyDictionary[EconomyCategoryType::Shop];
    // The amounts do not rise with the keys, so the closest pack for a price of 300 is coin_3 with
    // 500, although coin_2 is added before it.
    shop.Set("coin_1", Pack("coin_1", CurrencyType::Coin, 200));
    shop.Set("coin_2", Pack("coin_2", CurrencyType::Coin, 1000));
    shop.Set("coin_3", Pack("coin_3", CurrencyType::Coin, 500));
    shop.Set("gem_1", Pack("gem_1", CurrencyType::Gem, 60));
    n.Wallet->Coins = 1000;
    n.Wallet->Gems = 100;
    return nakama;
}
