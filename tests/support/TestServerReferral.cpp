/*
 * Installs the referral procedures on a test server and keeps their state in its world, as JSON
 * text in storage objects and account metadata. Entering a code links two accounts and adds the
 * newcomer to the inviter's invited players. The progression check goes through those players,
 * reads their levels and appends unclaimed rewards to the inviter's second object, and a claim
 * marks one of these and pays the wallet. Nothing is cached between calls, so a level set in the
 * metadata takes effect at the next check.
 */
#include "tests/support/TestServerReferral.h"

#include <array>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRelay.h"
#include "tests/support/TestServerWorld.h"

namespace {

using json = nlohmann::ordered_json;
using Names = NakamaManager::StorageObjectCollectionName;
using Keys = NakamaManager::StorageObjectCollectionKeyName;

// The reward rows of the path, by level.
constexpr std::array<int32_t, 6> kRewardLevels{2, 5, 10, 15, 20, 25};

// A refusal is still a successful RPC: its code and message travel inside the payload next to a
// false "status", and Answer wraps both outcomes as Ok.
json Reply(bool ok, int code = 0, const std::string& message = {}) {
    json reply{{"status", ok}};
    if (!ok) {
        reply["code"] = code;
        reply["message"] = message;
    }
    return reply;
}

TestRpcReply Answer(const json& reply) { return TestRpcReply::Ok(reply.dump()); }

int64_t NowSeconds() { return std::chrono::duration_cast<std::chrono::seconds>(TestServerWorld::Now().time_since_epoch()).count(); }

// Parses without exceptions: unreadable text, or JSON that is no object, becomes an empty object,
// so callers can add keys straight away.
json Metadata(const TestAccount& account) {
    auto metadata = json::parse(account.metadata, nullptr, false);
    return metadata.is_object() ? metadata : json::object();
}

// A missing account gives 0, while an existing account without an integer level gives 1.
// ProgressionOf relies on that difference to tell the two apart.
int32_t Level(TestServerWorld& world, const std::string& userId) {
    const auto account = world.Account(userId);
    if (!account) return 0;
    const json metadata = Metadata(*account);
    return metadata.contains("level") && metadata["level"].is_number_integer() ? metadata["level"].get<int32_t>() : 1;
}

// A missing object and a value that is no JSON object both read as empty, so handlers can add
// their first entry without a special case.
json Stored(TestServerWorld& world, const std::string& key, const std::string& userId) {
    const auto object = world.Object(Names::KReferral, key, userId);
    if (!object) return json::object();
    auto value = json::parse(object->value, nullptr, false);
    return value.is_object() ? value : json::object();
}

// Written as the server writes it: owned by the player, not writable by the client.
void Store(TestServerWorld& world, const std::string& key, const std::string& userId, const json& value) {
    TestStorageObject object;
    object.collection = Names::KReferral;
    object.key = key;
    object.userId = userId;
    object.value = value.dump();
    object.permissionWrite = 0;
    world.PutObject(object);
}

// Adds to the balance inside one EditAccount call. An unreadable wallet starts from an empty
// object and an absent currency counts as 0: 50 coins plus a reward of 20 coins and no gems gives
// 70 coins and an explicit gems entry.
void Credit(TestServerWorld& world, const std::string& userId, const json& reward) {
    world.EditAccount(userId, [&](TestAccount& account) {
        auto wallet = json::parse(account.wallet, nullptr, false);
        if (!wallet.is_object()) wallet = json::object();
        for (const char* key : {"coins", "gems"}) {
            wallet[key] = wallet.value(key, int64_t{0}) + reward.value(key, int64_t{0});
        }
        account.wallet = wallet.dump();
    });
}

// The loop starts at index 1 because the first step is already reached at level 1. Levels 1 to 4
// give 1, level 5 gives 2, level 12 gives 3 and level 25 or more gives 6; a missing account's
// level 0 gives 0.
int32_t ProgressionOf(int32_t level) {
    int32_t progression = level >= 1 ? 1 : 0;
    for (size_t i = 1; i < kRewardLevels.size(); ++i) {
        if (level >= kRewardLevels[i]) progression = static_cast<int32_t>(i) + 1;
    }
    return progression;
}

// Only row 2 depends on the count. The caller has already added the current player's entry, so the
// eleventh player with records is the first to get the longer name.
std::string RewardNameOf(int32_t level, size_t playersWithRecords) {
    if (level == 2) return playersWithRecords >= 11 ? "reached_level_2_invite_number_more_than_10" : "reached_level_2";
    return "reached_level_" + std::to_string(level);
}

}  // namespace

// Keeps references to the server and the real-time side, so both must outlive this object.
TestServerReferral::TestServerReferral(TestServer& server, TestServerRealtime& realtime, json config)
    : server(server), realtime(realtime), config(std::move(config)) {}

json TestServerReferral::InvitedPlayers(const std::string& inviterId) const {
    return Stored(server.World(), Keys::KUnInvitedPlayers, inviterId);
}

json TestServerReferral::Rewards(const std::string& inviterId) const {
    return Stored(server.World(), Keys::KRewards, inviterId);
}

void TestServerReferral::SetLevel(const std::string& userId, int32_t level) {
    server.World().EditAccount(userId, [&](TestAccount& account) {
        json metadata = Metadata(account);
        metadata["level"] = level;
        account.metadata = metadata.dump();
    });
}

json TestServerReferral::DefaultConfig() {
    // A file that can't be opened parses as discarded JSON, so it ends in the same exception as a
    // file without the entry.
    std::ifstream in(FixturesFolder() / "procedures.json");
    const json procedures = json::parse(in, nullptr, false);
    if (!procedures.is_object() || !procedures.contains(BackendRPCId::RPCIdReferralRewardsConfigListItems)) {
        throw std::runtime_error("the fixture has no referral configuration");
    }
    return procedures.at(BackendRPCId::RPCIdReferralRewardsConfigListItems);
}

// The handlers, apart from the configuration one, capture this object, so it must live as long as
// the server may call them. The configuration reply is dumped once here.
void TestServerReferral::InstallRpcs() {
    server.OnRpc(BackendRPCId::RPCIdReferralRewardsConfigListItems,
                 [text = config.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });

    server.OnRpc(BackendRPCId::RPCIdReferralEnterCode, [this](const TestRpcCall& call) {
        auto& world = server.World();
        const json payload = json::parse(call.payload, nullptr, false);
        if (!payload.is_object() || !payload.contains("referral_code") || !payload["referral_code"].is_string()) {
            return Answer(Reply(false, 400, "no referral code"));
        }
        std::string code = payload["referral_code"].get<std::string>();
        const auto first = code.find_first_not_of(' ');
        // Trims spaces at both ends: with two leading spaces and one trailing, "  bob " gives
        // first 2 and last 4, so 3 characters are kept. A code of spaces alone becomes empty.
        code = first == std::string::npos ? std::string() : code.substr(first, code.find_last_not_of(' ') - first + 1);
        const auto newcomer = world.Account(call.userId);
        const auto inviter = world.AccountByUsername(code);
        if (!newcomer || !inviter) return Answer(Reply(false, 404, "unknown code"));
        if (inviter->userId == call.userId) return Answer(Reply(false, 400, "own code"));
        if (!Metadata(*newcomer).value("inviterUserID", std::string()).empty()) {
            return Answer(Reply(false, 409, "already invited"));
        }
        // The refusals above come before this first write, so a refused code changes nothing. The
        // metadata is parsed again from the account being edited, which keeps its other keys.
        world.EditAccount(call.userId, [&](TestAccount& account) {
            json metadata = Metadata(account);
            metadata["inviterUserID"] = inviter->userId;
            account.metadata = metadata.dump();
        });
        if (config.contains("reward_invited")) Credit(world, call.userId, config["reward_invited"].value("reward", json::object()));
        json invited = InvitedPlayers(inviter->userId);
        invited[call.userId] = {{"referral_progression", 0}, {"invited_time", {{"seconds", NowSeconds()}}}};
        Store(world, Keys::KUnInvitedPlayers, inviter->userId, invited);
        Notification note;
        note.code = kInvitedCode;
        note.subject = "referral invited";
        note.content = json{{"invited_user_id", call.userId}}.dump();
        note.senderId = call.userId;
        note.persistent = true;
        (void)TestServerRelay::Deliver(server, realtime, inviter->userId, note);
        return Answer(Reply(true));
    });

    server.OnRpc(BackendRPCId::RPCIdReferralCheckInvitedPlayers, [this](const TestRpcCall& call) {
        auto& world = server.World();
        json invited = InvitedPlayers(call.userId);
        // Recomputes the progression from the current level, so it can also go down if a level was
        // lowered.
        for (auto& [userId, player] : invited.items()) player["referral_progression"] = ProgressionOf(Level(world, userId));
        Store(world, Keys::KUnInvitedPlayers, call.userId, invited);
        return Answer(Reply(true));
    });

    server.OnRpc(BackendRPCId::RPCIdReferralCheckProgressionReward, [this](const TestRpcCall& call) {
        auto& world = server.World();
        const json invited = InvitedPlayers(call.userId);
        json record = Rewards(call.userId);
        // Indexing creates the entry on a first check. The reference points into the record, so
        // the record gets no further keys before it is stored.
        json& items = record["referral_reward_items"];
        if (!items.is_object()) items = json::object();
        for (const auto& [userId, unused] : invited.items()) {
            const int32_t level = Level(world, userId);
            for (const int32_t row : kRewardLevels) {
                if (row > level) continue;
                // Created only once a row is reached, so a player below level 2 gets no empty list
                // and doesn't count among the players with records.
                json& list = items[userId];
                if (!list.is_array()) list = json::array();
                bool held = false;
                // Compares the level and not the name: row 2 can be named differently as more
                // players get records, and it must still be given once.
                for (const auto& item : list) held = held || item.value("level", 0) == row;
                if (held) continue;
                const std::string name = RewardNameOf(row, items.size());
                list.push_back({{"reward_name", name}, {"is_claimed", false}, {"claimed_date_unix_time", 0}, {"level", row}});
                Notification note;
                note.code = kRewardCode;
                note.subject = "referral reward";
                note.content = json{{"reward_name", name}, {"invited_user_id", userId}}.dump();
                note.persistent = true;
                (void)TestServerRelay::Deliver(server, realtime, call.userId, note);
            }
        }
        Store(world, Keys::KRewards, call.userId, record);
        return Answer(Reply(true));
    });

    server.OnRpc(BackendRPCId::RPCIdClaimClaimableReward, [this](const TestRpcCall& call) {
        auto& world = server.World();
        const json payload = json::parse(call.payload, nullptr, false);
        if (!payload.is_object()) return Answer(Reply(false, 400, "bad payload"));
        const std::string invitedId = payload.value("invited_user_id", std::string());
        const std::string name = payload.value("reward_name", std::string());
        if (!InvitedPlayers(call.userId).contains(invitedId)) return Answer(Reply(false, 403, "not your invited player"));
        json record = Rewards(call.userId);
        // Points into the local record, so marking the reward as claimed changes the JSON that is
        // stored afterwards.
        json* found = nullptr;
        if (record.contains("referral_reward_items") && record["referral_reward_items"].contains(invitedId)) {
            for (auto& item : record["referral_reward_items"][invitedId]) {
                if (item.value("reward_name", std::string()) == name) found = &item;
            }
        }
        if (!found || !config.contains(name)) return Answer(Reply(false, 404, "unknown reward"));
        if (found->value("is_claimed", false)) return Answer(Reply(false, 409, "already claimed"));
        (*found)["is_claimed"] = true;
        (*found)["claimed_date_unix_time"] = NowSeconds();
        // The claimed mark is stored before the wallet is credited, and a second claim is then
        // refused with 409.
        Store(world, Keys::KRewards, call.userId, record);
        const json reward = config[name].value("reward", json::object());
        Credit(world, call.userId, reward);
        json reply = Reply(true);
        // On success "message" is an object with the granted amounts, where a refusal has text.
        reply["message"] = json{{"coins", reward.value("coins", 0)}, {"gems", reward.value("gems", 0)}};
        return Answer(reply);
    });
}
