// JSON of the money records: VirtualCurrency, CurrencyData, Reward and Wallet.
#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "server/CurrencyData.h"
#include "server/RewardBuilder.h"
#include "server/ServerJson.h"
#include "server/VirtualCurrency.h"
#include "server/Wallet.h"

using json = nlohmann::ordered_json;

namespace {

// A missing name stays distinct from an empty one: the first gives none, the second an empty text.
std::optional<std::string> ReadName(const json& object) {
    if (ServerJson::IsAbsent(object, "name")) return std::nullopt;
    return ServerJson::ToText(object.at("name"), "name");
}

}  // namespace

void to_json(json& out, const VirtualCurrency& currency) {
    out = json{{"type", static_cast<int32_t>(currency.Type)}, {"amount", currency.Amount}};
    // The key is left out when there is no name, while CurrencyData below writes a null in its
    // place.
    if (currency.Name) out["name"] = *currency.Name;
}

void from_json(const json& in, VirtualCurrency& currency) {
    if (!in.is_object()) throw ServerJsonError("a currency amount is not a JSON object");
    currency.Type = static_cast<CurrencyType>(ServerJson::ReadInt32(in, "type", 0));
    currency.Amount = ServerJson::ReadInt32(in, "amount", 0);
    // An absent name becomes an empty text here, not none. An amount written without a name
    // therefore comes back with an empty one and no longer has the same Name.
    currency.Name = ServerJson::IsAbsent(in, "name") ? std::optional<std::string>(std::string()) : ReadName(in);
}

void to_json(json& out, const CurrencyData& data) {
    out = json{{"type", static_cast<int32_t>(data.CurrencyType)}, {"amount", data.Amount}, {"name", nullptr}};
    if (data.Name) out["name"] = *data.Name;
}

void from_json(const json& in, CurrencyData& data) {
    if (!in.is_object()) throw ServerJsonError("a price line is not a JSON object");
    // The number is cast without a check against the declared members, so an absent type gives 0,
    // which none of them has.
    data.CurrencyType = static_cast<CurrencyType>(ServerJson::ReadInt32(in, "type", 0));
    data.Amount = ServerJson::ReadInt32(in, "amount", 0);
    data.Name = ReadName(in);
}

// Takes the key by value so that it can be lowered in place: "Coins" becomes "coins" and gives
// Coin. Other kinds, such as "xp", give none.
std::optional<CurrencyType> CurrencyTypeFromKey(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key == "coin" || key == "coins") return CurrencyType::Coin;
    if (key == "gem" || key == "gems") return CurrencyType::Gem;
    if (key == "price") return CurrencyType::RealMoney;
    return std::nullopt;
}

// One bad part rejects the whole reward. For example, currencies {"coins": 50, "gem": 2} give two
// lines, Coin 50 and Gem 2, both without a name.
NakamaResult<Reward> BuildReward(const json* reward) {
    return ReadServerJson<Reward>("Reward", [reward] {
        Reward built;
        if (!reward || reward->is_null()) {
            // No reward at all is marked by an unset item list, along with no currency lines.
            built.InventoryItems.reset();
            return built;
        }
        if (!reward->is_object()) throw ServerJsonError("the reward is not a JSON object");
        if (auto it = reward->find("currencies"); it != reward->end() && !it->is_null()) {
            if (!it->is_object()) throw ServerJsonError("\"currencies\" is not a JSON object");
            // Lines keep the order of the JSON, as ordered_json does. "coin" and "coins" in one
            // object give two Coin lines, which are not added up.
            for (const auto& [key, value] : it->items()) {
                auto type = CurrencyTypeFromKey(key);
                if (!type) throw ServerJsonError("unknown currency key \"" + key + "\"");
                CurrencyData line;
                line.CurrencyType = *type;
                line.Amount = ServerJson::ToInt32(value, key);
                built.Currencies.push_back(line);
                // Asked first because dumping the whole reward for every currency is wasted work
                // when the level is not written.
                if (GlobalLogger::IsWritten(LogLevel::Log)) {
                    GlobalLogger::Log("reward " + reward->dump() + " , currency.Key " + key +
                                      ", currency.Value: " + value.dump());
                }
            }
        }
        built.InventoryItems = ServerJson::ReadStringList(*reward, "inventory_items");
        return built;
    });
}

std::string Wallet::ToString() const { return json{{"Coins", Coins}, {"Gems", Gems}}.dump(); }
