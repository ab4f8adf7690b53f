// The store lists' parser, the currency-key rule and the log texts of an entry.
#include "economy/StoreItem.h"

#include <nlohmann/json.hpp>

#include "framework/extensions/GameExtensionsNames.h"
#include "server/RewardBuilder.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// The "currencies" object of a cost, in its order; none when absent or null.
std::vector<CurrencyData> ReadCurrencies(const json& cost) {
    std::vector<CurrencyData> lines;
    if (ServerJson::IsAbsent(cost, "currencies")) return lines;
    const json& currencies = cost.at("currencies");
    if (!currencies.is_object()) throw ServerJsonError("\"currencies\" of a cost is not a JSON object");
    lines.reserve(currencies.size());
    // One line is added per key, without merging: {"coins": 500, "gems": 20} gives Coin 500, then
    // Gem 20, while "coin" and "coins" together would give two Coin lines.
    for (const auto& [key, value] : currencies.items()) {
        CurrencyData line;
        line.CurrencyType = StoreItem::GetCurrencyType(key);
        line.Amount = ServerJson::ToInt32(value, key);
        lines.push_back(line);
    }
    return lines;
}

// An entry's "cost"; an empty price when it is absent or no object.
Cost ReadCost(const json& entry) {
    Cost cost;
    const auto it = entry.find("cost");
    // A cost of the wrong type counts as absent here, whereas a wrong type for "currencies" inside
    // a proper cost throws.
    if (it == entry.end() || !it->is_object()) return cost;
    cost.Currencies = ReadCurrencies(*it);
    cost.Sku = ServerJson::ReadString(*it, "sku", "");
    cost.Price = ServerJson::ReadString(*it, "price", "");
    return cost;
}

// An entry's "reward"; an empty reward when it is absent or no object.
Reward ReadReward(const json& entry) {
    const auto it = entry.find("reward");
    // The pointer refers into the entry instead of copying it, and null tells BuildReward that
    // there is no reward object.
    const json* reward = it != entry.end() && it->is_object() ? &*it : nullptr;
    auto built = BuildReward(reward);
    // A failed build is rethrown as the error type used for other malformed parts of a reply, so
    // callers have one exception to handle.
    if (!built) throw ServerJsonError(built.error.message);
    return std::move(built).value;
}

// The category picks the concrete type, which is the only difference between the kinds. A value
// outside the three cases still gets a plain StoreItem.
std::shared_ptr<StoreItem> MakeEntry(EconomyCategoryType category) {
    switch (category) {
        case EconomyCategoryType::Shop: return std::make_shared<ShopStoreItem>();
        case EconomyCategoryType::Inventory: return std::make_shared<InventoryStoreItem>();
        case EconomyCategoryType::Offer: return std::make_shared<OfferStoreItem>();
    }
    return std::make_shared<StoreItem>();
}

}  // namespace

::CurrencyType StoreItem::GetCurrencyType(const std::string& key) {
    if (auto type = CurrencyTypeFromKey(key)) return *type;
    throw ServerJsonError("unknown currency key \"" + key + "\"");
}

// The category word is compared before the items are looked at, so a reply meant for another list
// gives none even when its items are malformed. Once the word matches, one bad element throws and
// the entries read so far are discarded with the list.
std::optional<StoreList> StoreItem::ProcessEconomyJson(EconomyCategoryType category, const json& reply) {
    if (!reply.is_object()) throw ServerJsonError("a store list is not a JSON object");
    const auto word = reply.find("category");
    if (word == reply.end() || word->is_null()) throw ServerJsonError("a store list has no \"category\"");
    // A category that is not a string is compared by its JSON text, so the number 7 is compared as
    // "7"; reading it as a string would throw a library exception.
    const std::string replyCategory = word->is_string() ? word->get<std::string>() : word->dump();
    if (replyCategory != GameExtensions::ToStringExt(category)) return std::nullopt;

    const auto items = reply.find("store_items");
    if (items == reply.end() || !items->is_array()) throw ServerJsonError("\"store_items\" is not a list");
    StoreList list;
    for (const json& element : *items) {
        if (!element.is_object()) throw ServerJsonError("an element of \"store_items\" is not a JSON object");
        // An empty object has no first property, so it must be refused before begin() is read.
        if (element.empty()) throw ServerJsonError("an element of \"store_items\" is empty");
        // The ordered JSON type keeps properties as sent: {"pack_b": {...}, "pack_a": {...}} gives
        // pack_b. The library's default type sorts its keys and would give pack_a.
        const auto first = element.begin();
        const std::string name = first.key();
        const json& value = first.value();
        if (!value.is_object()) throw ServerJsonError("store item \"" + name + "\" is not a JSON object");
        auto entry = MakeEntry(category);
        entry->ItemName = name;
        entry->Category = replyCategory;
        entry->Cost = ReadCost(value);
        entry->Reward = ReadReward(value);
        // A repeated name is refused so that neither entry silently replaces the other.
        if (!list.TryAdd(name, std::move(entry))) throw ServerJsonError("store item \"" + name + "\" is listed twice");
    }
    return list;
}

namespace {

json CostJson(const Cost& cost) {
    // The library turns a braced list of pairs into an object when the first part of each pair is
    // a string.
    return json{{"Currencies", cost.Currencies}, {"Sku", cost.Sku}, {"Price", cost.Price}};
}

json RewardJson(const Reward& reward) {
    // "InventoryItems" starts as null so that its key appears in the log even when the reward has
    // none.
    json out{{"Currencies", reward.Currencies}, {"InventoryItems", nullptr}};
    if (reward.InventoryItems) out["InventoryItems"] = *reward.InventoryItems;
    return out;
}

}  // namespace

std::string Cost::ToString() const {
    return CostJson(*this).dump();
}

std::string StoreItem::ToJson() const {
    return json{{"Active", Active},
                {"ItemName", ItemName},
                {"Category", Category},
                {"Cost", CostJson(Cost)},
                {"Reward", RewardJson(Reward)}}
        .dump();
}

std::string StoreItem::ToString() const {
    const json reward = RewardJson(Reward);
    // The cost and reward are JSON inside a plain sentence, so the whole line cannot be parsed as
    // JSON; ToJson gives a text that can.
    return "ItemName: " + ItemName + ", Category: " + Category + ", Cost: " + Cost.ToString() +
           ", Reward: " + reward.dump();
}
