// The catalogue parser and the item's log text.
#include "economy/InventoryCatalogue.h"

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// Turns the server's catalogue reply into typed items, and prints one item back as JSON text.
// ReadInventoryCatalogue walks the nested lists and passes each property through the small
// readers, which throw ServerJsonError on a wrong shape. MakeInventoryItem then picks the item's
// class from the kKinds table, and the parsed values move into the new item before it joins the
// caller's catalogue. The table alone ties an item set's word to its class and enum values, so a
// new kind needs a row there.
struct Kind {
    const char* word;
    InventoryItemType type;
    CurrencyType currency;
    std::shared_ptr<InventoryItem> (*make)();
};

// Gives each class a plain function whose address the table can hold; the shared_ptr to T converts
// to the base pointer on return.
template <typename T>
std::shared_ptr<InventoryItem> Make() {
    return std::make_shared<T>();
}

// The words are unique and compared whole, so the order of the rows does not change the result.
// The type and currency of a row must suit its class, as nothing later compares them.
constexpr Kind kKinds[] = {
    {"avatar", InventoryItemType::Avatar, CurrencyType::Avatar, &Make<AvatarInventoryItem>},
    {"frame", InventoryItemType::Frame, CurrencyType::Frame, &Make<FrameInventoryItem>},
    {"banner", InventoryItemType::Banner, CurrencyType::Banner, &Make<BannerInventoryItem>},
    {"logo", InventoryItemType::Logo, CurrencyType::Logo, &Make<LogoInventoryItem>},
    {"badge", InventoryItemType::Badge, CurrencyType::Badge, &Make<BadgeInventoryItem>},
    {"line", InventoryItemType::Line, CurrencyType::Line, &Make<LineInventoryItem>},
    {"board", InventoryItemType::Board, CurrencyType::Board, &Make<BoardInventoryItem>},
    {"sticker", InventoryItemType::Sticker, CurrencyType::Sticker, &Make<StickerInventoryItem>},
    {"chat", InventoryItemType::Chat, CurrencyType::Chat, &Make<ChatInventoryItem>},
};

// Treats an absent key and an explicit JSON null alike, so callers test one pointer. The pointer
// leads into `object` and is good only while that lives unchanged.
const json* Present(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// The three callers test Present first, so for them an absent or null value means no data, and
// only a value of another type, such as a list, reaches the throw.
const json& RequiredObject(const json& object, const char* key, const std::string& name) {
    const json* value = Present(object, key);
    if (!value || !value->is_object()) {
        throw ServerJsonError("\"" + std::string(key) + "\" of item \"" + name + "\" is not a JSON object");
    }
    return *value;
}

// An absent property gives nullopt but an empty object gives an empty map, and ToString keeps the
// two apart as null and {}. The map sorts by key, so the reply's order of these entries is not
// kept.
std::optional<std::map<std::string, std::string>> StringProperties(const json& item, const std::string& name) {
    if (!Present(item, "string_properties")) return std::nullopt;
    std::map<std::string, std::string> properties;
    for (const auto& [key, value] : RequiredObject(item, "string_properties", name).items()) {
        properties.emplace(key, ServerJson::ToText(value, key));
    }
    return properties;
}

std::optional<std::map<std::string, int32_t>> NumericProperties(const json& item, const std::string& name) {
    if (!Present(item, "numeric_properties")) return std::nullopt;
    std::map<std::string, int32_t> properties;
    for (const auto& [key, value] : RequiredObject(item, "numeric_properties", name).items()) {
        properties.emplace(key, ServerJson::ToInt32(value, key));
    }
    return properties;
}

std::optional<CosmeticPurchaseState> PurchaseState(const json& item, const std::string& name) {
    if (!Present(item, "cosmeticPurchaseStateConfig")) return std::nullopt;
    const json& config = RequiredObject(item, "cosmeticPurchaseStateConfig", name);
    CosmeticPurchaseState state;
    // The number is cast without a range check. IsPurchasable() compares with Purchasable alone,
    // so any other number makes the item not purchasable.
    state.PurchaseState = static_cast<CosmeticPurchaseStateEnumType>(
        ServerJson::ReadInt32(config, "cosmeticPurchaseState", 0));
    state.SourcePanel = ServerJson::ReadString(config, "source-panel", "");
    state.Description = ServerJson::ReadString(config, "description", "");
    return state;
}

// Accepts a JSON true or false and converts nothing: 1 or "true" throws, as does a missing value.
bool RequiredBool(const json& item, const char* key, const std::string& name) {
    const json* value = Present(item, key);
    if (!value || !value->is_boolean()) {
        throw ServerJsonError("item \"" + name + "\" has no bool \"" + key + "\"");
    }
    return value->get<bool>();
}

// The type test comes before the conversion, so 2 passes while 2.0 and "2" throw.
int32_t RequiredInt(const json& item, const char* key, const std::string& name) {
    const json* value = Present(item, key);
    if (!value || !value->is_number_integer()) {
        throw ServerJsonError("item \"" + name + "\" has no integer \"" + key + "\"");
    }
    return ServerJson::ToInt32(*value, key);
}

}  // namespace

// Each call makes a new item. The caller must handle the null that an unknown word gives.
std::shared_ptr<InventoryItem> MakeInventoryItem(const std::string& itemSet) {
    for (const auto& kind : kKinds) {
        if (itemSet == kind.word) {
            auto item = kind.make();
            item->ItemSet = itemSet;
            item->ItemType = kind.type;
            item->CurrencyType = kind.currency;
            return item;
        }
    }
    return nullptr;
}

void ReadInventoryCatalogue(const json& reply, InventoryCatalogue& into) {
    if (!reply.is_object()) throw ServerJsonError("the catalogue is not a JSON object");
    const json* items = Present(reply, "items");
    if (!items || !items->is_array()) throw ServerJsonError("the catalogue's \"items\" is not a list");
    // Asked once, because dump() builds the whole text of a value and would be wasted on every
    // property when the log is off.
    const bool logged = GlobalLogger::IsWritten(LogLevel::Log);
    for (const json& element : *items) {
        if (!element.is_object()) throw ServerJsonError("an element of the catalogue is not a JSON object");
        for (auto property = element.begin(); property != element.end(); ++property) {
            const std::string& name = property.key();
            const json& value = property.value();
            // Logged before the checks below, so the property that makes the parser throw is the
            // last one in the log.
            if (logged) GlobalLogger::Log("GetInventoryItems jProperty : " + name + " : " + value.dump());
            if (!value.is_object()) throw ServerJsonError("item \"" + name + "\" is not a JSON object");
            // All the properties are read before the kind is looked up, so an item of an unknown
            // set still throws when its "active" or "rarity" is bad.
            const bool active = RequiredBool(value, "active", name);
            std::optional<std::string> category;
            if (const json* word = Present(value, "category")) category = ServerJson::ToText(*word, "category");
            const std::string itemSet = ServerJson::ReadString(value, "item_set", "");
            const int32_t rarity = RequiredInt(value, "rarity", name);
            auto strings = StringProperties(value, name);
            auto numbers = NumericProperties(value, name);
            std::optional<json> config;
            // Copies the JSON, so the item does not depend on the reply staying alive.
            if (const json* found = Present(value, "config_json")) config = *found;
            auto purchase = PurchaseState(value, name);

            auto item = MakeInventoryItem(itemSet);
            if (!item) {
                GlobalLogger::Log("GetInventoryItems itemSet " + itemSet + " of itemName " + name + ".");
                continue;
            }
            item->Active = active;
            item->ItemName = name;
            item->Category = std::move(category);
            item->RarityType = static_cast<InventoryRarityType>(rarity);
            item->StringProperties = std::move(strings);
            item->NumericProperties = std::move(numbers);
            item->ConfigJson = std::move(config);
            item->PurchaseState = std::move(purchase);
            // Reads the map from the item, since `numbers` was moved from above. {"free": 1} gives
            // true; {"free": 2} or no "free" leaves it false.
            if (item->NumericProperties) {
                const auto free = item->NumericProperties->find("free");
                item->IsFree = free != item->NumericProperties->end() && free->second == 1;
            }
            // `name` refers to the reply's key and not to the item's own copy, so moving the item
            // in the same call leaves it intact.
            into.TryAdd(name, std::move(item));
        }
        if (logged) GlobalLogger::Log("GetInventoryItems jToken : " + element.dump());
    }
}

std::string InventoryItem::ToString() const {
    // Every key is placed at once, the optional ones as null. An ordered_json keeps insertion
    // order, so the assignments below replace values in place and the log text has the same key
    // order for each item.
    json out{{"Active", Active}, {"ItemName", ItemName}, {"Category", nullptr}, {"ItemSet", ItemSet},
             {"RarityType", static_cast<int32_t>(RarityType)}, {"ItemType", static_cast<int32_t>(ItemType)},
             {"CurrencyType", static_cast<int32_t>(CurrencyType)}, {"StringProperties", nullptr},
             {"NumericProperties", nullptr}, {"ConfigJson", nullptr}, {"PurchaseState", nullptr}, {"IsFree", IsFree}};
    if (Category) out["Category"] = *Category;
    if (StringProperties) out["StringProperties"] = *StringProperties;
    if (NumericProperties) out["NumericProperties"] = *NumericProperties;
    if (ConfigJson) out["ConfigJson"] = *ConfigJson;
    if (PurchaseState) {
        out["PurchaseState"] = {{"PurchaseState", static_cast<int32_t>(PurchaseState->PurchaseState)},
                                {"SourcePanel", PurchaseState->SourcePanel},
                                {"Description", PurchaseState->Description}};
    }
    return out.dump();
}
