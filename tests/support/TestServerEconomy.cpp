/*
 * Plays the shop, inventory and cosmetics side of a game server from four JSON fixtures. The list
 * procedures answer with fixed text, while buying and equipping look up the item in the fixtures
 * and then change the player inside a single call to the world's With, so that checks and writes
 * happen together. Currency sits in the account's wallet and owned items in a storage record,
 * which buying writes and equipping reads. The fixtures and the indexes built from them in the
 * constructor stay unchanged afterwards, so they are read without a lock.
 */
#include "tests/support/TestServerEconomy.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kCollection = "UserData";
constexpr const char* kKey = "inventory_wallet";

// Throws on a missing file, on bad JSON and on JSON that is no object, naming the path each time,
// so a broken fixture stops the set-up rather than showing up later as an empty list.
Json ReadObject(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = Json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) throw std::runtime_error(path.string() + " is not a JSON object");
    return parsed;
}

// A missing key and a value that is no string both come back empty, so callers do not tell them
// apart.
std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Refusals are successful RPCs too: the code and message go into the JSON body, next to "status":
// false.
TestRpcReply BuyReply(bool ok, int code = 200, const std::string& message = {}) {
    if (ok) return TestRpcReply::Ok(Json{{"status", true}}.dump());
    return TestRpcReply::Ok(Json{{"status", false}, {"code", code}, {"message", message}}.dump());
}

// Equipping reports only yes or no, so each of its refusals looks the same to the client.
TestRpcReply Valid(bool valid) { return TestRpcReply::Ok(Json{{"validData", valid}}.dump()); }

// The entry of a list by its name (the first property of an element); null when not listed.
const Json* Entry(const Json& list, const std::string& name) {
    const auto items = list.find("store_items");
    if (items == list.end() || !items->is_array()) return nullptr;
    for (const auto& element : *items) {
        // Elements look like {"some_item": {...}}. Only the first property is compared, which
        // relies on ordered_json keeping the order of the file. If a name is listed twice, the
        // first element wins. The returned pointer leads into the list and is good only as long as
        // the list is.
        if (element.is_object() && !element.empty() && element.begin().key() == name) return &element.begin().value();
    }
    return nullptr;
}

// The wallet key of a currency key of the lists ("coins", "gems"); empty for another.
std::string WalletKey(std::string key) {
    // Taking an unsigned char matters, because std::tolower is undefined for negative values.
    // "Coin", "COINS" and "coins" all end as "coins".
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (key == "coin" || key == "coins") return "coins";
    if (key == "gem" || key == "gems") return "gems";
    return {};
}

// Where the profile keeps the equipped item of a set; empty for the packs, which are not equipped.
std::string ProfileKey(const std::string& itemSet) {
    for (const char* set : {"frame", "banner", "logo", "badge", "line", "board"}) {
        if (itemSet == set) return set;
    }
    // The avatar is the one set whose key differs from its name; Equip uses that key to choose the
    // account field over the metadata.
    return itemSet == "avatar" ? "avatar_url" : std::string();
}

// Runs inside the world's callback. A missing record, bad JSON or a wrong shape gives an empty
// list, and entries that are not strings are dropped.
std::vector<std::string> OwnedOf(const TestServerWorld::Data& data, const std::string& userId) {
    const auto it = data.storage.find(std::make_tuple(std::string(kCollection), std::string(kKey), userId));
    if (it == data.storage.end()) return {};
    const auto value = Json::parse(it->second.value, nullptr, false);
    std::vector<std::string> owned;
    if (value.is_object() && value.contains("owned_items") && value["owned_items"].is_array()) {
        for (const auto& name : value["owned_items"]) {
            if (name.is_string()) owned.push_back(name.get<std::string>());
        }
    }
    return owned;
}

// Replaces the whole list, so callers pass in everything the player is to own, not just the
// additions.
void WriteOwned(TestServerWorld::Data& data, const std::string& userId, const std::vector<std::string>& owned) {
    TestStorageObject object;
    object.collection = kCollection;
    object.key = kKey;
    object.userId = userId;
    object.value = Json{{"owned_items", owned}}.dump();
    object.version = TestServerWorld::MakeVersion(data);
    object.permissionRead = 1;
    object.permissionWrite = 0;  // the server's own record
    // make_tuple copies the strings, so the key is still intact when the object is moved into
    // storage below.
    const auto key = std::make_tuple(object.collection, object.key, userId);
    // The object is built afresh, so the old creation time has to be carried over; a new record
    // gets the present time on the next line.
    if (auto old = data.storage.find(key); old != data.storage.end()) object.createTime = old->second.createTime;
    if (object.createTime == NakamaTimePoint{}) object.createTime = TestServerWorld::Now();
    object.updateTime = TestServerWorld::Now();
    data.storage[key] = std::move(object);
}

}  // namespace

TestServerEconomyFixtures TestServerEconomyFixtures::Read(const std::filesystem::path& folder) {
    return {ReadObject(folder / "catalogue.json"), ReadObject(folder / "shop.json"),
            ReadObject(folder / "inventory.json"), ReadObject(folder / "offer.json")};
}

struct TestServerEconomy::Impl {
    TestServer& server;
    TestServerEconomyFixtures fixtures;
    // item name to its set, from the catalogue
    std::map<std::string, std::string> sets;
    // Names marked "free": 1, in catalogue order; a player who is set up starts with exactly
    // these.
    std::vector<std::string> freeItems;

    Impl(TestServer& server, TestServerEconomyFixtures data) : server(server), fixtures(std::move(data)) {
        const auto items = fixtures.catalogue.find("items");
        // A catalogue without an item array leaves both indexes empty, and then no item can be
        // equipped.
        if (items == fixtures.catalogue.end() || !items->is_array()) return;
        for (const auto& element : *items) {
            if (!element.is_object()) continue;
            for (const auto& [name, item] : element.items()) {
                // The first entry for a name wins: a later duplicate changes neither its set nor
                // its free mark.
                if (!item.is_object() || sets.count(name)) continue;
                sets[name] = Text(item, "item_set");
                const auto numbers = item.find("numeric_properties");
                if (numbers != item.end() && numbers->is_object() && numbers->value("free", 0) == 1) {
                    freeItems.push_back(name);
                }
            }
        }
    }

    const Json* List(const std::string& word) const {
        if (word == "shop") return &fixtures.shop;
        if (word == "inventory") return &fixtures.inventory;
        if (word == "offer") return &fixtures.offer;
        return nullptr;
    }

    TestRpcReply Buy(const TestRpcCall& call) {
        const Json payload = Json::parse(call.payload, nullptr, false);
        if (!payload.is_object()) return BuyReply(false, 400, "the payload is no JSON object");
        const std::string name = Text(payload, "store_item");
        const Json* list = List(Text(payload, "category"));
        if (!list) return BuyReply(false, 400, "unknown category");
        const Json* entry = Entry(*list, name);
        if (!entry || !entry->is_object()) return BuyReply(false, 404, "item not found");
        // The price: the first currency, when above 0.
        std::string currency;
        int64_t amount = 0;
        // Only the first currency listed sets the price: {"coins": 100, "gems": 5} costs 100
        // coins. A missing cost, a price that is no integer and a price of 0 leave the amount at
        // 0, which is refused as not for sale.
        if (auto cost = entry->find("cost"); cost != entry->end() && cost->is_object()) {
            if (auto lines = cost->find("currencies"); lines != cost->end() && lines->is_object() && !lines->empty()) {
                const auto first = lines->begin();
                if (first.value().is_number_integer()) {
                    currency = WalletKey(first.key());
                    amount = first.value().get<int64_t>();
                }
                // A price above 0 in a currency the wallet does not know counts as real money, so
                // {"usd": 5} is refused here.
                if (amount > 0 && currency.empty()) return BuyReply(false, 400, "sold for real money");
            }
        }
        if (amount <= 0) return BuyReply(false, 400, "not for sale");
        Json reward = Json::object();
        if (auto it = entry->find("reward"); it != entry->end() && it->is_object()) reward = *it;

        // Everything from the balance check to the last write runs in one callback, so another
        // change to the world cannot slip in between.
        return server.World().With([&](TestServerWorld::Data& data) {
            auto account = data.accounts.find(call.userId);
            if (account == data.accounts.end()) return BuyReply(false, 404, "no such player");
            Json wallet = Json::parse(account->second.wallet, nullptr, false);
            if (!wallet.is_object()) wallet = Json::object();
            auto owned = OwnedOf(data, call.userId);
            std::vector<std::string> granted;
            if (auto items = reward.find("inventory_items"); items != reward.end() && items->is_array()) {
                for (const auto& item : *items) {
                    if (item.is_string()) granted.push_back(item.get<std::string>());
                }
            }
            // all_of is true for an empty list, so without the first test a pack that grants only
            // currency would be refused as already owned. Owning just part of a bundle does not
            // block it: the full price is paid and the missing items are added.
            const bool allOwned = !granted.empty() && std::all_of(granted.begin(), granted.end(), [&](const auto& g) {
                return std::find(owned.begin(), owned.end(), g) != owned.end();
            });
            if (allOwned) return BuyReply(false, 409, "already owned");
            const int64_t balance = wallet.value(currency, int64_t{0});
            if (balance < amount) return BuyReply(false, 402, "not enough " + currency);
            // The price comes off before the reward goes on, and the reward adds to the reduced
            // balance: 100 coins, a price of 30 and a reward of 50 give 120.
            wallet[currency] = balance - amount;
            if (auto lines = reward.find("currencies"); lines != reward.end() && lines->is_object()) {
                for (const auto& [key, value] : lines->items()) {
                    // Reward currencies the wallet does not know are skipped, not refused.
                    const auto to = WalletKey(key);
                    if (!to.empty() && value.is_number_integer()) {
                        wallet[to] = wallet.value(to, int64_t{0}) + value.get<int64_t>();
                    }
                }
            }
            for (const auto& g : granted) {
                // Searching the growing list also drops an item that the reward names twice.
                if (std::find(owned.begin(), owned.end(), g) == owned.end()) owned.push_back(g);
            }
            // The wallet and the item list were working copies until here, so each refusal above
            // leaves the player unchanged.
            account->second.wallet = wallet.dump();
            account->second.updateTime = TestServerWorld::Now();
            WriteOwned(data, call.userId, owned);
            return BuyReply(true);
        });
    }

    TestRpcReply Equip(const TestRpcCall& call) {
        const Json payload = Json::parse(call.payload, nullptr, false);
        if (!payload.is_object()) return Valid(false);
        const std::string itemSet = Text(payload, "item_set");
        const std::string name = Text(payload, "item_name");
        const auto set = sets.find(name);
        // The item has to be in the catalogue under the very set the client names, so a frame
        // cannot be equipped as a banner.
        if (set == sets.end() || set->second != itemSet) return Valid(false);
        const std::string key = ProfileKey(itemSet);
        if (key.empty()) return Valid(false);
        return server.World().With([&](TestServerWorld::Data& data) {
            auto account = data.accounts.find(call.userId);
            if (account == data.accounts.end()) return Valid(false);
            const auto owned = OwnedOf(data, call.userId);
            // Free items get no special treatment: they pass only if they are in the player's
            // record, where SetUpPlayer puts them.
            if (std::find(owned.begin(), owned.end(), name) == owned.end()) return Valid(false);
            if (key == "avatar_url") {
                account->second.avatarUrl = name;
            } else {
                // The metadata is read and rewritten whole so that the other equipped sets and any
                // other keys survive; metadata that is no object is replaced by a new one.
                Json metadata = Json::parse(account->second.metadata, nullptr, false);
                if (!metadata.is_object()) metadata = Json::object();
                metadata[key] = name;
                account->second.metadata = metadata.dump();
            }
            account->second.updateTime = TestServerWorld::Now();
            return Valid(true);
        });
    }
};

TestServerEconomy::TestServerEconomy(TestServer& server, TestServerEconomyFixtures fixtures)
    : impl(std::make_shared<Impl>(server, std::move(fixtures))) {}

TestServerEconomy::~TestServerEconomy() = default;

const std::vector<std::string>& TestServerEconomy::Procedures() {
    // The same six ids that InstallRpcs registers; a procedure added there has to be added here as
    // well.
    static const std::vector<std::string> ids{"inventory_list_items",         "economy_shop_list_items",
                                              "economy_inventory_list_items", "economy_offer_list_items",
                                              "economy_buy_item",             "inventory_set_current_cosmetic"};
    return ids;
}

void TestServerEconomy::InstallRpcs() {
    std::weak_ptr<Impl> weak = impl;
    auto fixed = [](const Json& reply) {
        // The reply is turned into text once, at installation, and the handler owns it. The four
        // lists therefore need no access to the shared state.
        return [text = reply.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); };
    };
    impl->server.OnRpc("inventory_list_items", fixed(impl->fixtures.catalogue));
    impl->server.OnRpc("economy_shop_list_items", fixed(impl->fixtures.shop));
    impl->server.OnRpc("economy_inventory_list_items", fixed(impl->fixtures.inventory));
    impl->server.OnRpc("economy_offer_list_items", fixed(impl->fixtures.offer));
    // Buying and equipping need the live state, and the weak pointer lets them fail with a message
    // once it is gone instead of keeping it alive.
    impl->server.OnRpc("economy_buy_item", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->Buy(call) : TestRpcReply::Fail("the economy is gone");
    });
    impl->server.OnRpc("inventory_set_current_cosmetic", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->Equip(call) : TestRpcReply::Fail("the economy is gone");
    });
}

void TestServerEconomy::SetUpPlayer(const std::string& userId, int32_t coins, int32_t gems) {
    impl->server.World().With([&](TestServerWorld::Data& data) {
        if (auto account = data.accounts.find(userId); account != data.accounts.end()) {
            // Overwrites the whole wallet, so balances and other keys from before are lost. The
            // item record below is reset to the free items even when no such account exists.
            account->second.wallet = Json{{"coins", coins}, {"gems", gems}}.dump();
        }
        WriteOwned(data, userId, impl->freeItems);
    });
}

std::vector<std::string> TestServerEconomy::FreeItems() const { return impl->freeItems; }

std::vector<std::string> TestServerEconomy::OwnedItems(const std::string& userId) const {
    return impl->server.World().With([&](TestServerWorld::Data& data) { return OwnedOf(data, userId); });
}

// The reference points into the shared state, so it should not be kept beyond the life of this
// object.
const TestServerEconomyFixtures& TestServerEconomy::Fixtures() const { return impl->fixtures; }
