// NakamaManager's economy: the cosmetic catalogue, the owned list and the three store lists,
// loaded once per facade by the bulk fetch after login.
#include <array>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/InventoryCatalogue.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/core/GlobalLogger.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// The store lists for the log line: each category's word to its entries' texts.
std::string ListsText(const std::map<EconomyCategoryType, StoreList>& lists) {
    // Builds an object of arrays and dumps it as one line; a null entry appears as an empty
    // string, so the number of entries in the log still matches the list.
    json out = json::object();
    for (const auto& [category, list] : lists) {
        json entries = json::array();
        for (const auto& [name, entry] : list) entries.push_back(entry ? entry->ToString() : std::string());
        out[GameExtensions::ToStringExt(category)] = std::move(entries);
    }
    return out.dump();
}

}  // namespace

Task<std::string> NakamaManager::GetInventoryListItems() {
    return CallRpcPayload(BackendRPCId::RPCIdListInventoryItems, std::nullopt);
}

Task<std::string> NakamaManager::GetEconomyShopListItems() {
    return CallRpcPayload(BackendRPCId::RPCIdListStoreItemsShop, std::nullopt);
}

Task<std::string> NakamaManager::GetEconomyInventoryListItems() {
    return CallRpcPayload(BackendRPCId::RPCIdListStoreItemsInventory, std::nullopt);
}

Task<std::string> NakamaManager::GetEconomyOfferListItems() {
    return CallRpcPayload(BackendRPCId::RPCIdListStoreItemsOffer, std::nullopt);
}

// Loads in sequence: the catalogue, the owned list, then the store lists. After each await the
// facade is locked again, and the load ends quietly if it has gone.
Task<void> NakamaManager::GetInventoryItems() {
    // Once per facade: a later login keeps the catalogue, the owned list and the store lists.
    if (!inventoryItemDictionary.Empty()) co_return;
    std::weak_ptr<NakamaManager> weak = weak_from_this();
    const std::string text = co_await GetInventoryListItems();
    auto self = weak.lock();
    if (!self) co_return;
    GlobalLogger::Log("GetInventoryItems inventoryJson " + text);
    // The bool carries no information: the catalogue is filled through the reference, and the
    // wrapper only needs a value to return.
    auto read = ReadServerJson<bool>("GetInventoryItems", [&] {
        ReadInventoryCatalogue(ServerJson::ParseObject(text, "the catalogue"), self->inventoryItemDictionary);
        return true;
    });
    (void)std::move(read).ValueOrThrow();

    auto owning = self->GetInventoryWallet();
    // The strong reference is dropped once the task exists, so this coroutine does not keep the
    // facade alive while it waits. Holding it would make the lock after the await pointless.
    self.reset();
    co_await std::move(owning);
    self = weak.lock();
    if (!self) co_return;
    GlobalLogger::Log("GetInventoryWallet : " + json(self->ownedInventoryItemList).dump());

    // The same pattern as for the wallet: start through self, release it, wait, lock again.
    auto listing = self->GetEconomyListItems();
    self.reset();
    co_await std::move(listing);
    self = weak.lock();
    if (!self) co_return;
    GlobalLogger::Log("GetEconomyListItems : " + ListsText(self->economyDictionary));
}

// Fetches the three lists one after another; a reply is parsed and stored before the next request
// starts.
Task<void> NakamaManager::GetEconomyListItems() {
    std::weak_ptr<NakamaManager> weak = weak_from_this();
    using Call = Task<std::string> (NakamaManager::*)();
    // Pairs each category with the member function that fetches it, so the loop below can treat
    // the three alike. A new list needs an entry here.
    constexpr std::array<std::pair<EconomyCategoryType, Call>, 3> lists{{
        {EconomyCategoryType::Shop, &NakamaManager::GetEconomyShopListItems},
        {EconomyCategoryType::Inventory, &NakamaManager::GetEconomyInventoryListItems},
        {EconomyCategoryType::Offer, &NakamaManager::GetEconomyOfferListItems},
    }};
    for (const auto& [listed, call] : lists) {
        const EconomyCategoryType category = listed;  // a plain local: lambdas below capture it
        auto self = weak.lock();
        if (!self) co_return;
        // Calls the fetch through its member pointer; self is needed only to start it and is
        // released before the wait.
        auto calling = ((*self).*call)();
        self.reset();
        const std::string text = co_await std::move(calling);
        self = weak.lock();
        if (!self) co_return;
        const std::string word = GameExtensions::ToStringExt(category);
        // Reading has two kinds of failure. Broken JSON throws from ValueOrThrow and ends the
        // loop, leaving the lists already stored in place; an empty optional only skips this one
        // list.
        auto parsed = ReadServerJson<std::optional<StoreList>>("GetEconomyListItems " + word, [&] {
            return StoreItem::ProcessEconomyJson(category, ServerJson::ParseObject(text, "the store list"));
        });
        auto list = std::move(parsed).ValueOrThrow();
        if (!list) {
            // Left free, so the next load can fill it.
            GlobalLogger::LogWarning("GetEconomyListItems: the reply for the " + word +
                                     " list names another category; the list is not stored");
            continue;
        }
        // try_emplace keeps a list that is already stored for the category, so a repeated load
        // does not replace it.
        self->economyDictionary.try_emplace(category, std::move(*list));
    }
}
