/*
 * Pays daily coins, gift codes and a tutorial reward to players of a test server. InstallRpcs
 * routes each procedure id to a handler in Impl, which checks whether the player may be paid, then
 * has Credit change the wallet and owned list inside a World().With call. Daily and tutorial
 * claims are remembered in the world's storage, gift code redemptions in Impl. Impl's mutex guards
 * its clock, counter and code records, and handlers release it before entering the world, so the
 * two locks are not nested. Setting or advancing the clock lets a test reach the next daily claim
 * without waiting.
 */
#include "tests/support/TestServerFreeRewards.h"

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;
// Reward types from this number up are cosmetics, paid by name; below it Credit pays 1 as coins
// and 2 as gems and passes over the rest.
constexpr int kCosmeticTypes = 100;

int64_t RealNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t IntOf(const Json& object, const char* key, int64_t fallback) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int64_t>() : fallback;
}

// A refusal is a successful RPC whose body has a false status; the code is a field of that body,
// not an RPC error.
TestRpcReply Refusal(int code, const std::string& message) {
    return TestRpcReply::Ok(Json{{"status", false}, {"code", code}, {"message", message}}.dump());
}

// Under the world's lock.
Json ObjectValue(const TestServerWorld::Data& data, const std::string& collection, const std::string& key,
                 const std::string& userId) {
    // A missing record and one whose text does not parse both come back as null, which callers
    // take as nothing stored.
    const auto it = data.storage.find(std::make_tuple(collection, key, userId));
    if (it == data.storage.end()) return Json();
    auto value = Json::parse(it->second.value, nullptr, false);
    return value.is_discarded() ? Json() : value;
}

// Creates or replaces a record; the caller holds the world's lock.
void WriteObject(TestServerWorld::Data& data, const std::string& collection, const std::string& key,
                 const std::string& userId, const Json& value) {
    const auto id = std::make_tuple(collection, key, userId);
    TestStorageObject object;
    // Starting from the stored object keeps its creation time, so the check further down fills
    // that in for new records alone.
    if (auto old = data.storage.find(id); old != data.storage.end()) object = old->second;
    object.collection = collection;
    object.key = key;
    object.userId = userId;
    object.value = value.dump();
    // Each write gets a new version, even when the value is unchanged.
    object.version = TestServerWorld::MakeVersion(data);
    object.permissionRead = 1;
    object.permissionWrite = 0;  // the server's own record
    if (object.createTime == NakamaTimePoint{}) object.createTime = TestServerWorld::Now();
    object.updateTime = TestServerWorld::Now();
    data.storage[id] = std::move(object);
}

// Gives an object in every case, so callers can set one key and write the whole record back with
// its other keys intact.
Json CustomData(const TestServerWorld::Data& data, const std::string& userId) {
    Json value = ObjectValue(data, "UserData", "custom_account_data", userId);
    return value.is_object() ? value : Json::object();
}

// Coins and gems to the wallet, cosmetics to the owned list.
void Credit(TestServerWorld::Data& data, TestAccount& account, const Json& rewards) {
    // The wallet is JSON text inside the account; text that is not an object is replaced by an
    // empty wallet.
    Json wallet = Json::parse(account.wallet, nullptr, false);
    if (!wallet.is_object()) wallet = Json::object();
    Json owned = ObjectValue(data, "UserData", "inventory_wallet", account.userId);
    // An absent or malformed owned list starts again as an empty one, which reaches storage only
    // if a cosmetic is added below.
    if (!owned.is_object() || !owned.contains("owned_items") || !owned["owned_items"].is_array()) {
        owned = Json{{"owned_items", Json::array()}};
    }
    bool cosmetics = false;
    for (const auto& reward : rewards) {
        const int64_t type = IntOf(reward, "type", 0);
        const int64_t amount = IntOf(reward, "amount", 0);
        if (type == 1 || type == 2) {
            const char* kind = type == 1 ? "coins" : "gems";
            // Adds to the present balance, a missing currency counting as 0: {"coins": 200}
            // credited with 500 coins and 5 gems becomes {"coins": 700, "gems": 5}.
            wallet[kind] = IntOf(wallet, kind, 0) + amount;
        } else if (type >= kCosmeticTypes && reward.contains("name") && reward["name"].is_string()) {
            // The amount plays no part for a cosmetic; its name is appended once per reward entry.
            owned["owned_items"].push_back(reward["name"]);
            cosmetics = true;
        }
    }
    account.wallet = wallet.dump();
    account.updateTime = TestServerWorld::Now();
    if (cosmetics) WriteObject(data, "UserData", "inventory_wallet", account.userId, owned);
}

}  // namespace

TestServerFreeRewardsConfig TestServerFreeRewardsConfig::Default() {
    TestServerFreeRewardsConfig config;
    config.dailyReward = Json{{"reward", {{"coins", 100}}}, {"duration_seconds", 43200}};
    config.giftCodes = Json::parse(R"({
        "WELCOME": {"rewards": [{"type": 1, "amount": 500, "name": ""}, {"type": 2, "amount": 5, "name": ""}]},
        "ONCE": {"rewards": [{"type": 2, "amount": 20, "name": ""}], "uses": 1},
        "FRAME": {"rewards": [{"type": 101, "amount": 1, "name": "cosmetic_frame_gold"}]},
        "A:B": {"rewards": [{"type": 1, "amount": 50, "name": ""}]}
    })");
    config.tutorialReward = Json::parse(R"({"rewards": [{"type": 1, "amount": 300, "name": ""}]})");
    return config;
}

// A file that cannot be opened fails to parse and so throws as well. A missing section becomes an
// empty object: no codes are known, or a claim succeeds and pays nothing.
TestServerFreeRewardsConfig TestServerFreeRewardsConfig::Read(const std::filesystem::path& file, const Json& procedures) {
    std::ifstream in(file);
    Json fixture = Json::parse(in, nullptr, false);
    if (!fixture.is_object()) throw std::runtime_error(file.string() + " is not a JSON object");
    TestServerFreeRewardsConfig config;
    config.dailyReward = fixture.value("daily_reward", Json::object());
    config.giftCodes = fixture.value("gift_codes", Json::object());
    config.tutorialReward = procedures.value("video_tutorial_reward_config_get", Json::object());
    return config;
}

// Shared by the public methods and the registered procedures. The mutex guards the mutable fields
// below it; config is const and is read without it.
struct TestServerFreeRewards::Impl {
    Impl(TestServer& s, TestServerFreeRewardsConfig c) : server(s), config(std::move(c)) {}
    TestServer& server;
    const TestServerFreeRewardsConfig config;
    mutable std::mutex mutex;
    // Empty means the real clock. Once set, time stands still until SetNowMs or Advance changes
    // it.
    std::optional<int64_t> frozenMs;
    int dailyAccepted = 0;
    std::vector<std::string> codes;
    // Kept here and not in the world's storage, so redemptions last as long as this object.
    std::map<std::string, std::set<std::string>> redeemedBy;  // code to user ids

    // The caller must hold the mutex; NowLocked is for callers that do not. The mutex is not
    // recursive, so mixing them up would lock it twice.
    int64_t Now() const { return frozenMs ? *frozenMs : RealNowMs(); }
    int64_t NowLocked() const {
        std::lock_guard lock(mutex);
        return Now();
    }

    TestRpcReply ClaimDaily(const TestRpcCall& call) {
        const int64_t nowMs = NowLocked();
        const Json& daily = config.dailyReward;
        const int64_t duration = IntOf(daily, "duration_seconds", 43200);
        // Turns the configured coins and gems into the typed list that Credit reads, leaving out
        // amounts of 0 or less.
        Json rewards = Json::array();
        if (daily.contains("reward") && daily["reward"].is_object()) {
            const Json& reward = daily["reward"];
            if (IntOf(reward, "coins", 0) > 0) rewards.push_back({{"type", 1}, {"amount", IntOf(reward, "coins", 0)}});
            if (IntOf(reward, "gems", 0) > 0) rewards.push_back({{"type", 2}, {"amount", IntOf(reward, "gems", 0)}});
        }
        // The due check, the payment and the new next time share one With call, so a second claim
        // finds the time already moved.
        auto reply = server.World().With([&](TestServerWorld::Data& data) {
            auto account = data.accounts.find(call.userId);
            if (account == data.accounts.end()) return Refusal(404, "no such player");
            Json custom = CustomData(data, call.userId);
            const int64_t next = IntOf(custom, "daily_reward_next_time_unix", 0);
            // The stored time is in seconds and the clock in milliseconds: with a next time of
            // 1000, a claim at 999999 is refused and one at 1000000 is paid.
            if (next != 0 && nowMs < next * 1000) return Refusal(429, "the free coins are not due yet");
            Credit(data, account->second, rewards);
            // Counts from this claim, not from the earlier due time, and drops the milliseconds: a
            // claim at 1000500 with a duration of 43200 gives 44200.
            custom["daily_reward_next_time_unix"] = nowMs / 1000 + duration;
            WriteObject(data, "UserData", "custom_account_data", call.userId, custom);
            return TestRpcReply::Ok(Json{{"status", true}, {"message", daily}}.dump());
        });
        // Counted after With has returned, so the mutex is not taken while the world is held.
        if (Json::parse(reply.payload, nullptr, false).value("status", false)) {
            std::lock_guard lock(mutex);
            ++dailyAccepted;
        }
        return reply;
    }

    TestRpcReply Redeem(const TestRpcCall& call) {
        const Json payload = Json::parse(call.payload, nullptr, false);
        if (!payload.is_object() || !payload.contains("code") || !payload["code"].is_string()) {
            return Refusal(400, "no code");
        }
        const std::string code = payload["code"].get<std::string>();
        const auto entry = config.giftCodes.find(code);
        {
            std::lock_guard lock(mutex);
            // Recorded before the lookup, so unknown and refused codes are listed too.
            codes.push_back(code);
            if (entry == config.giftCodes.end()) return Refusal(404, "unknown code");
            auto& users = redeemedBy[code];
            const int64_t uses = IntOf(*entry, "uses", 0);
            // A missing or zero "uses" sets no limit. With "uses" of 1, the first player finds 0
            // users and passes; the second finds 1 and is refused.
            const bool usedUp = entry->value("used_up", false) || (uses > 0 && static_cast<int64_t>(users.size()) >= uses);
            if (users.count(call.userId) || usedUp) {
                return Refusal(403, "the code has been used");
            }
            // Checking and recording happen under one lock, so simultaneous requests cannot both
            // take the last use.
            users.insert(call.userId);
        }
        const Json rewards = entry->value("rewards", Json::array());
        return server.World().With([&](TestServerWorld::Data& data) {
            auto account = data.accounts.find(call.userId);
            if (account == data.accounts.end()) return Refusal(404, "no such player");
            Credit(data, account->second, rewards);
            return TestRpcReply::Ok(Json{{"status", true}, {"message", rewards.dump()}}.dump());
        });
    }

    TestRpcReply ClaimTutorial(const TestRpcCall& call) {
        const int64_t nowMs = NowLocked();
        const Json rewards = config.tutorialReward.value("rewards", Json::array());
        return server.World().With([&](TestServerWorld::Data& data) {
            auto account = data.accounts.find(call.userId);
            if (account == data.accounts.end()) return Refusal(404, "no such player");
            // The stored record is itself the proof of a claim; its date is not compared with
            // anything.
            if (!ObjectValue(data, "Rewards", "video_tutorial_reward", call.userId).is_null()) {
                return Refusal(403, "the reward has been claimed");
            }
            Credit(data, account->second, rewards);
            WriteObject(data, "Rewards", "video_tutorial_reward", call.userId,
                        Json{{"claimed_date_unix_time", nowMs / 1000}});
            return TestRpcReply::Ok(Json{{"status", true}, {"message", "{}"}}.dump());
        });
    }
};

// Impl keeps a reference to the server, which must outlive this object.
TestServerFreeRewards::TestServerFreeRewards(TestServer& server, TestServerFreeRewardsConfig config)
    : impl(std::make_shared<Impl>(server, std::move(config))) {}

TestServerFreeRewards::~TestServerFreeRewards() = default;

void TestServerFreeRewards::InstallRpcs(bool serveTime) {
    // The procedures hold weak pointers, so their registration does not keep Impl alive; locking
    // one keeps it alive for the length of a call.
    std::weak_ptr<Impl> weak = impl;
    auto route = [&](const char* id, TestRpcReply (Impl::*handler)(const TestRpcCall&)) {
        impl->server.OnRpc(id, [weak, handler](const TestRpcCall& call) {
            auto self = weak.lock();
            return self ? ((*self).*handler)(call) : TestRpcReply::Fail("the server is shutting down");
        });
    };
    route("claim_daily_reward", &Impl::ClaimDaily);
    route("gift_code_redeem", &Impl::Redeem);
    route("video_tutorial_reward_claim", &Impl::ClaimTutorial);
    // The text is made at installation and owned by the procedure, so this answer does not depend
    // on Impl.
    impl->server.OnRpc("video_tutorial_reward_config_get",
                       [text = impl->config.tutorialReward.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    if (!serveTime) return;
    impl->server.OnRpc("time_unix", [weak](const TestRpcCall&) {
        auto self = weak.lock();
        // Answers in milliseconds, unlike the stored next time, which is in seconds. Without Impl
        // it falls back to the real clock.
        const int64_t nowMs = self ? self->NowLocked() : RealNowMs();
        return TestRpcReply::Ok(Json{{"time", nowMs}}.dump());
    });
}

int64_t TestServerFreeRewards::NowMs() const { return impl->NowLocked(); }

void TestServerFreeRewards::SetNowMs(int64_t unixMs) {
    std::lock_guard lock(impl->mutex);
    impl->frozenMs = unixMs;
}

// Also freezes a clock that was still real, at the present time plus the step; 1.5 seconds adds
// 1500 ms.
void TestServerFreeRewards::Advance(double seconds) {
    std::lock_guard lock(impl->mutex);
    impl->frozenMs = impl->Now() + static_cast<int64_t>(seconds * 1000);
}

// Unix seconds, or 0 when the player has no stored time.
int64_t TestServerFreeRewards::NextTimeOf(const std::string& userId) const {
    return impl->server.World().With(
        [&](TestServerWorld::Data& data) { return IntOf(CustomData(data, userId), "daily_reward_next_time_unix", 0); });
}

// A value of 0 makes the next claim due at once.
void TestServerFreeRewards::SetNextTime(const std::string& userId, int64_t unixSeconds) {
    impl->server.World().With([&](TestServerWorld::Data& data) {
        Json custom = CustomData(data, userId);
        custom["daily_reward_next_time_unix"] = unixSeconds;
        WriteObject(data, "UserData", "custom_account_data", userId, custom);
    });
}

int TestServerFreeRewards::DailyClaimsAccepted() const {
    std::lock_guard lock(impl->mutex);
    return impl->dailyAccepted;
}

std::vector<std::string> TestServerFreeRewards::CodesReceived() const {
    std::lock_guard lock(impl->mutex);
    return impl->codes;
}
