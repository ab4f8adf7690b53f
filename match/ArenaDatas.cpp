/*
 * Turns the server's arena list into a map of ArenaItem records, and writes single arenas back as
 * JSON. ProcessArenaJson drives the reading: ReadArenaDatas parses the text and checks its outer
 * shape, then ArenaItemFromJson fills one record per entry through Member, ReadTo and the currency
 * readers. Those helpers report a wrong shape by throwing, and ProcessArenaJson wraps what they
 * throw as ArenaDataError with the cause nested; a direct caller of ArenaItemFromJson gets the
 * errors unwrapped. Nothing is kept between calls.
 */
#include "match/ArenaDatas.h"

#include <exception>
#include <optional>
#include <type_traits>

#include "engine/JsonNumber.h"

namespace {

using Json = nlohmann::json;

// A missing key and an explicit null both give nullptr, so callers treat them alike. The pointer
// leads into the given object and is valid only while that object lives.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

template <typename T>
void ReadTo(const Json& object, const char* key, T& out) {
    const Json* value = Member(object, key);
    if (!value) return;
    // C++ counts bool as arithmetic, so it is excluded by hand and goes to get_to with the texts,
    // which throws type_error when the value is of another kind.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        out = JsonNumberAs<T>(*value, key);
    } else {
        value->get_to(out);
    }
}

// A currency's name: read as text, kept in whatever form the record holds it.
template <typename Name>
void ReadName(const Json& object, Name& out) {
    std::string name;
    ReadTo(object, "name", name);
    // Assigned even when the key is absent, so a name held as an optional ends up as empty text,
    // not as nullopt. NameText gives the same empty string for both.
    out = name;
}

template <typename Name>
std::string NameText(const Name& name) {
    if constexpr (std::is_same_v<Name, std::string>) {
        return name;
    } else {
        return name.value_or(std::string());
    }
}

// The reader's type checks: nlohmann's own, with the key named.
const Json& Object(const Json& value, const char* what) {
    // Throwing nlohmann's own type_error matters: ProcessArenaJson then catches it as a
    // Json::exception and words it like any other reading error.
    if (!value.is_object()) {
        throw Json::type_error::create(302, std::string(what) + " is not an object", &value);
    }
    return value;
}

CurrencyData CurrencyDataFromJson(const Json& value) {
    CurrencyData out;
    const Json& object = Object(value, "fee_cost");
    int32_t type = 0;
    ReadTo(object, "type", type);
    out.CurrencyType = static_cast<CurrencyType>(type);
    ReadTo(object, "amount", out.Amount);
    ReadName(object, out.Name);
    return out;
}

std::vector<VirtualCurrency> CurrenciesFromJson(const Json& object, const char* key) {
    std::vector<VirtualCurrency> out;
    const Json* list = Member(object, key);
    // An absent or null list means no currencies, while a single malformed entry further down
    // throws and drops the whole list.
    if (!list) return out;
    if (!list->is_array()) throw Json::type_error::create(302, std::string(key) + " is not a list", list);
    for (const auto& entry : *list) {
        const Json& item = Object(entry, key);
        VirtualCurrency currency;
        int32_t type = 0;
        ReadTo(item, "type", type);
        currency.Type = static_cast<CurrencyType>(type);
        ReadTo(item, "amount", currency.Amount);
        ReadName(item, currency.Name);
        out.push_back(std::move(currency));
    }
    return out;
}

nlohmann::ordered_json CurrenciesToJson(const std::vector<VirtualCurrency>& list) {
    // Made an array explicitly because a default ordered_json is null, so an empty list would
    // otherwise be written as null instead of [].
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& c : list) {
        nlohmann::ordered_json item{{"type", static_cast<int32_t>(c.Type)}, {"amount", c.Amount}};
        if (!NameText(c.Name).empty()) item["name"] = NameText(c.Name);
        out.push_back(std::move(item));
    }
    return out;
}

constexpr const char* kNoArenas = "Failed to deserialize arena data or arenas dictionary is null";
constexpr const char* kUnexpected = "Unexpected error processing arena data: ";

// The list's shape: none when the text is null or lacks "arenas".
std::optional<ArenaDatas> ReadArenaDatas(std::string_view text) {
    const Json parsed = Json::parse(text.begin(), text.end());
    // Tested before Object, which would throw for null. A null text has to come back as nullopt so
    // that it gets the "arenas dictionary is null" message.
    if (parsed.is_null()) return std::nullopt;
    const Json& object = Object(parsed, "the arena list");
    const Json* arenas = Member(object, "arenas");
    if (!arenas) return std::nullopt;
    ArenaDatas datas;
    // The map key is the entry's key in the JSON, not the "name" inside the arena; the two are not
    // compared.
    for (const auto& [name, item] : Object(*arenas, "arenas").items()) datas.Arenas[name] = ArenaItemFromJson(item);
    return datas;
}

}  // namespace

ArenaItem ArenaItemFromJson(const nlohmann::json& value) {
    const Json& object = Object(value, "an arena");
    ArenaItem arena;
    ReadTo(object, "name", arena.name);
    ReadTo(object, "player_count", arena.playerCount);
    ReadTo(object, "box_count", arena.boxCount);
    int32_t type = 0;
    ReadTo(object, "arena_type", type);
    arena.arenaType = static_cast<ArenaTypeEnum>(type);
    if (const Json* fee = Member(object, "fee_cost")) arena.feeCurrencyData = CurrencyDataFromJson(*fee);
    arena.virtualCurrencyWinnerFirst = CurrenciesFromJson(object, "reward_winner_first");
    arena.virtualCurrencyWinnerSecond = CurrenciesFromJson(object, "reward_winner_second");
    arena.virtualCurrencyLooser = CurrenciesFromJson(object, "reward_looser");
    return arena;
}

nlohmann::ordered_json ArenaItemToJson(const ArenaItem& arena) {
    const auto& fee = arena.feeCurrencyData;
    return nlohmann::ordered_json{
        {"name", arena.name},
        {"player_count", arena.playerCount},
        {"box_count", arena.boxCount},
        {"arena_type", static_cast<int32_t>(arena.arenaType)},
        {"fee_cost", {{"type", static_cast<int32_t>(fee.CurrencyType)}, {"amount", fee.Amount}, {"name", NameText(fee.Name)}}},
        {"reward_winner_first", CurrenciesToJson(arena.virtualCurrencyWinnerFirst)},
        {"reward_winner_second", CurrenciesToJson(arena.virtualCurrencyWinnerSecond)},
        {"reward_looser", CurrenciesToJson(arena.virtualCurrencyLooser)},
    };
}

std::map<std::string, ArenaItem> ProcessArenaJson(std::string_view jsonConfig) {
    std::optional<ArenaDatas> datas;
    try {
        datas = ReadArenaDatas(jsonConfig);
    } catch (const Json::exception& error) {
        // This handler must stand before the std::exception one, which is a base of
        // Json::exception and would take these errors too. An empty text ends here as well, since
        // parsing it fails.
        std::throw_with_nested(ArenaDataError(std::string("Error deserializing JSON: ") + error.what()));
    } catch (const std::exception& error) {
        std::throw_with_nested(ArenaDataError(kUnexpected + std::string(error.what())));
    }
    if (!datas) {
        try {
            // Thrown only to be caught at once: throw_with_nested stores the exception being
            // handled, so without this step the outer error would carry no cause.
            throw ArenaDataError(kNoArenas);
        } catch (const ArenaDataError&) {
            std::throw_with_nested(ArenaDataError(std::string(kUnexpected) + kNoArenas));
        }
    }
    return std::move(datas->Arenas);
}
