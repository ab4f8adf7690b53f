// NakamaManager's purchases and equips of cosmetics: the affordability test, the purchase call
// and the equip call. The callers reload the wallet, the owned list and the profile themselves.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

namespace {

using json = nlohmann::ordered_json;

// Waits for a reply and reduces it to a yes or no. Only a JSON true under "validData" counts: a
// missing key, the text "true" or the number 1 all give false. Errors thrown by the call are not
// caught here.
Task<bool> ValidData(Task<json> calling) {
    const json reply = co_await std::move(calling);
    const auto valid = reply.find("validData");
    co_return valid != reply.end() && valid->is_boolean() && valid->get<bool>();
}

// Gives a function that is not itself a coroutine a task to return when it refuses without calling
// the server.
Task<bool> Refused() { co_return false; }

}  // namespace

// Tests against the loaded store lists and the player's balance without a server call. It answers
// false whenever the item or a usable price cannot be found.
bool NakamaManager::CanBuyStoreItem(EconomyCategoryType category, const std::string& itemName) const {
    const auto list = economyDictionary.find(category);
    const std::shared_ptr<StoreItem>* entry = list == economyDictionary.end() ? nullptr : list->second.Find(itemName);
    // Two cases are covered: the name is not in the list, or it is there with a null item.
    if (!entry || !*entry) {
        GlobalLogger::LogWarning("CanBuyStoreItem: " + itemName + " is not in the " +
                                 GameExtensions::ToStringExt(category) + " list");
        return false;
    }
    const auto price = GameExtensions::GetValidCurrencyData((*entry)->Cost.Currencies);
    if (!price) return false;
    switch (price->CurrencyType) {
        case CurrencyType::Gem: return HasEnoughGems(price->Amount);
        case CurrencyType::Coin: return HasEnoughCoins(price->Amount);
        // Only gems and coins can be compared with a balance here, so a price in another currency
        // is refused.
        default: return false;
    }
}

// Does not test affordability itself; CanBuyStoreItem is a separate call. The category travels as
// its word, not as a number.
Task<StatusTriple> NakamaManager::BuyStoreItem(EconomyCategoryType category, std::string itemName) {
    json payload{{"category", GameExtensions::ToStringExt(category)}, {"store_item", std::move(itemName)}};
    return CallRpcStatus(BackendRPCId::RPCIdBuyStoreItem, std::move(payload), StatusMessages::Action());
}

// Reports the choice to analytics, then forwards the item's set and name to the overload below.
// The event is sent before the server answers, so it also counts equips the server turns down.
Task<bool> NakamaManager::SetInventoryCurrentItem(std::shared_ptr<const InventoryItem> item) {
    if (!item) {
        GlobalLogger::LogError("SetInventoryCurrentItem: no item");
        return Refused();
    }
    // The facade's own analytics object comes first, then the registered one. With neither, the
    // equip still goes ahead.
    auto analytics = biManager ? biManager : ServiceLocator::TryFind<BIManager>();
    if (analytics) {
        // Before the profile has loaded, the level reported is the default of a fresh
        // NakamaUserData.
        const int32_t level = selfNakamaUserData ? selfNakamaUserData->Level : NakamaUserData{}.Level;
        analytics->GameAnalyticsDesign("Cosmetic set", item->ItemSet, MemberName(item->RarityType), item->ItemName,
                                       std::to_string(level));
    }
    return SetInventoryCurrentItem(item->ItemSet, item->ItemName);
}

Task<bool> NakamaManager::SetInventoryCurrentItem(std::string itemSet, std::string itemName) {
    json payload{{"item_set", std::move(itemSet)}, {"item_name", std::move(itemName)}};
    return ValidData(CallRpc(BackendRPCId::RPCIdSetCurrentCosmetic, std::move(payload)));
}
