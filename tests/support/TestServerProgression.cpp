/*
 * Serves three RPCs over one chest configuration. The configuration call returns the JSON as it
 * was given. The check adds newly reached chests to the player's stored record, and the claim
 * marks one of them and pays its currencies into the account's wallet. The record in the server's
 * world is the state that links check and claim, so a chest can be claimed only after a check has
 * listed it. Refusals travel inside a successful RPC reply as a false status with a code and
 * message.
 */
#include "tests/support/TestServerProgression.h"

#include <chrono>
#include <cstdint>
#include <utility>

#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

using json = nlohmann::ordered_json;

// A successful reply carries the status alone; code and message appear only on a refusal, so the
// arguments after `status` are ignored when it is true.
json Reply(bool status, int code = 0, const std::string& message = {}) {
    json reply{{"status", status}};
    if (!status) {
        reply["code"] = code;
        reply["message"] = message;
    }
    return reply;
}

// Metadata that fails to parse gives a discarded value instead of an exception, which is not an
// object. That case, a missing level and a non-integer level all count as level 1.
int64_t Level(const TestAccount& account) {
    const auto metadata = json::parse(account.metadata, nullptr, false);
    if (!metadata.is_object() || !metadata.contains("level") || !metadata["level"].is_number_integer()) return 1;
    return metadata["level"].get<int64_t>();
}

// The chest's currencies added to the wallet: coins (type 1) and gems (type 2); cosmetics are
// the inventory's and leave the wallet alone.
void Credit(TestAccount& account, const json& rewards) {
    auto wallet = json::parse(account.wallet, nullptr, false);
    // An unreadable wallet starts again as an empty object, since indexing by key needs an object.
    if (!wallet.is_object()) wallet = json::object();
    for (const auto& reward : rewards) {
        if (!reward.is_object()) continue;
        const int64_t type = reward.value("type", 0);
        const int64_t amount = reward.value("amount", 0);
        const char* key = type == 1 ? "coins" : type == 2 ? "gems" : nullptr;
        // With 50 coins in the wallet, a reward of type 1 and amount 20 stores 70; a wallet
        // without the key starts from 0. Other types give a null key and are skipped.
        if (key) wallet[key] = wallet.value(key, int64_t{0}) + amount;
    }
    account.wallet = wallet.dump();
}

// The record written as the server writes it: owned by the player, not writable by the client.
void Store(TestServer& server, const std::string& userId, const json& record) {
    TestStorageObject object;
    object.collection = NakamaManager::StorageObjectCollectionName::KRewards;
    object.key = NakamaManager::StorageObjectCollectionKeyName::KProgression;
    object.userId = userId;
    object.value = record.dump();
    object.permissionWrite = 0;
    server.World().PutObject(object);
}

}  // namespace

TestServerProgression::TestServerProgression(TestServer& server, json config)
    : server(server), config(std::move(config)) {}

json TestServerProgression::Record(const std::string& userId) const {
    const auto stored = server.World().Object(NakamaManager::StorageObjectCollectionName::KRewards,
                                              NakamaManager::StorageObjectCollectionKeyName::KProgression, userId);
    if (!stored) return json::object();
    auto record = json::parse(stored->value, nullptr, false);
    return record.is_object() ? record : json::object();
}

void TestServerProgression::InstallRpcs() {
    // The configuration is serialised once here, and the handler owns that text.
    server.OnRpc(BackendRPCId::RPCIdGetProgressionConfig,
                 [text = config.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });

    server.OnRpc(BackendRPCId::RPCIdProgressionCheck, [this](const TestRpcCall& call) {
        const auto account = server.World().Account(call.userId);
        if (!account) return TestRpcReply::Ok(Reply(false, 404, "no account").dump());
        const int64_t level = Level(*account);
        json record = Record(call.userId);
        // This is a copy, so the new entries reach the record only through the assignment after
        // the loop.
        json items = record.value("player_progression_reward_items", json::object());
        for (const auto& [name, chest] : config.items()) {
            // At level 5 a chest of level 5 is added and one of level 6 is not. Skipping listed
            // names keeps an earlier claim from being reset by a later check.
            if (chest.value("level", int64_t{0}) > level || items.contains(name)) continue;
            items[name] = {{"reward_name", name}, {"is_claimed", false}, {"claimed_date_unix_time", 0}};
        }
        record["player_progression_reward_items"] = items;
        record["last_checked_level"] = level;
        Store(server, call.userId, record);
        return TestRpcReply::Ok(Reply(true).dump());
    });

    server.OnRpc(BackendRPCId::RPCIdProgressionClaimReward, [this](const TestRpcCall& call) {
        const auto payload = json::parse(call.payload, nullptr, false);
        if (!payload.is_object() || !payload.contains("progression") || !payload["progression"].is_string()) {
            return TestRpcReply::Ok(Reply(false, 400, "no progression named").dump());
        }
        const std::string name = payload["progression"].get<std::string>();
        json record = Record(call.userId);
        // A reference into the record, so the claim marks below are stored with it. Without such a
        // member it becomes null here and the object test refuses the claim; nothing is stored on
        // that path.
        json& items = record["player_progression_reward_items"];
        if (!items.is_object() || !items.contains(name) || !config.contains(name)) {
            return TestRpcReply::Ok(Reply(false, 404, "progression reward not reached").dump());
        }
        if (items[name].value("is_claimed", false)) {
            return TestRpcReply::Ok(Reply(false, 409, "progression reward already claimed").dump());
        }
        items[name]["is_claimed"] = true;
        items[name]["claimed_date_unix_time"] =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        const json rewards = config[name].value("rewards", json::array());
        server.World().EditAccount(call.userId, [&](TestAccount& account) { Credit(account, rewards); });
        Store(server, call.userId, record);
        return TestRpcReply::Ok(Reply(true).dump());
    });
}
