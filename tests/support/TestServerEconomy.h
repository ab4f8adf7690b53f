#pragma once
// The game server's economy on the test server: the cosmetic catalogue and the three store
// lists read from fixture files (tools/testserver/fixtures/economy), and per player the wallet
// of the account and the owned list in the storage record UserData/inventory_wallet.
//
// "inventory_list_items" and the three "economy_*_list_items" answer with the fixtures as they
// are. "economy_buy_item" ({"category", "store_item"}) checks the entry and the balance, charges
// the entry's price (its first currency above 0, in coins or gems), credits the reward's
// currencies, puts the reward's cosmetics in the owned list and answers {"status": true}, or
// {"status": false, "code", "message"}. "inventory_set_current_cosmetic" ({"item_set",
// "item_name"}) equips an owned item of that set, writing it into the profile (the account's
// avatar for an avatar, the metadata key of the set otherwise), and answers {"validData": bool}.
//
// Threads: the procedures run on the server thread; every method may be called from any thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TestServer;

struct TestServerEconomyFixtures {
    // The replies: {"items": [...]}, and {"category": word, "store_items": [...]} for each list.
    nlohmann::ordered_json catalogue;
    nlohmann::ordered_json shop;
    nlohmann::ordered_json inventory;
    nlohmann::ordered_json offer;

    // catalogue.json, shop.json, inventory.json and offer.json of the folder; throws when one is
    // missing or not a JSON object.
    [[nodiscard]] static TestServerEconomyFixtures Read(const std::filesystem::path& folder);
};

class TestServerEconomy {
public:
    TestServerEconomy(TestServer& server, TestServerEconomyFixtures fixtures);
    ~TestServerEconomy();
    TestServerEconomy(const TestServerEconomy&) = delete;
    TestServerEconomy& operator=(const TestServerEconomy&) = delete;

    // The ids of the procedures it serves.
    [[nodiscard]] static const std::vector<std::string>& Procedures();
    // Serves the economy's procedures (replacing what was registered under their ids).
    void InstallRpcs();
    // A player's start: the wallet and an owned list of the catalogue's free items.
    void SetUpPlayer(const std::string& userId, int32_t coins, int32_t gems);
    // The catalogue's free items (a "free" of 1), in the catalogue's order.
    [[nodiscard]] std::vector<std::string> FreeItems() const;
    // The player's stored owned list; empty without a record.
    [[nodiscard]] std::vector<std::string> OwnedItems(const std::string& userId) const;
    [[nodiscard]] const TestServerEconomyFixtures& Fixtures() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
