/*
 * Serves a prize wheel whose spins change a player's wallet and stored record in the test server's
 * world. A spin reads the clock, then inside one world access decides between free and paid, picks
 * the prize, credits it and writes the record, so a refusal leaves the player's data as it was.
 * The claim time and the onboarding prizes given are kept in world storage, while Impl holds the
 * configuration, the clock, the random generator and a count of granted spins. Tests steer the
 * outcome through the seed, the clock and the stored claim.
 */
#include "tests/support/TestServerLuckyWheel.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <random>
#include <tuple>
#include <utility>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kCollection = "Rewards";
constexpr const char* kKey = "luckywheel";
// The values of "type" in the configuration's rewards and costs.
constexpr int kCoin = 1;
constexpr int kGem = 2;

int64_t RealNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A missing key, a non-object or a number with a fraction part gives the fallback, so callers need
// no checks of their own.
int64_t IntOf(const Json& object, const char* key, int64_t fallback) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int64_t>() : fallback;
}

// The procedure call itself succeeds; the refusal is told only by "status" and "code" inside the
// payload.
TestRpcReply Refusal(int code, const std::string& message) {
    return TestRpcReply::Ok(Json{{"status", false}, {"code", code}, {"message", message}}.dump());
}

Json Segment(const char* name, int index, int type, int amount, double chance, bool chest = false) {
    return Json{{"name", name},
                {"rewards", Json::array({Json{{"type", type}, {"amount", amount}, {"name", ""}}})},
                {"chance", chance},
                {"chest", chest},
                {"index", index}};
}

}  // namespace

// `mutex` guards `frozenMs`, `random` and `granted`; `config` is const and read without it. Pick
// takes the mutex while Spin is inside the world's lock, so the world must never be entered with
// the mutex held, or two threads could block each other.
struct TestServerLuckyWheel::Impl {
    Impl(TestServer& s, Json c) : server(s), config(std::move(c)) {}
    TestServer& server;
    const Json config;
    mutable std::mutex mutex;
    std::optional<int64_t> frozenMs;
    // The fixed seed makes the draws repeat from run to run. All players share the one sequence,
    // so the order of their spins matters.
    std::mt19937 random{7};
    int granted = 0;

    // Does not lock: the caller holds `mutex`.
    int64_t Now() const { return frozenMs ? *frozenMs : RealNowMs(); }
    const Json& Common() const {
        // Static, because the method returns a reference that must stay valid when the
        // configuration has no common wheel.
        static const Json none = Json::object();
        const auto found = config.find("common_lw");
        return found != config.end() && found->is_object() ? *found : none;
    }

    // Under the world's lock.
    static Json Record(const TestServerWorld::Data& data, const std::string& userId) {
        // A missing or unreadable record becomes an empty object, which reads as never claimed and
        // no onboarding prize given.
        const auto it = data.storage.find(std::make_tuple(std::string(kCollection), std::string(kKey), userId));
        if (it == data.storage.end()) return Json::object();
        auto value = Json::parse(it->second.value, nullptr, false);
        return value.is_object() ? value : Json::object();
    }
    static void WriteRecord(TestServerWorld::Data& data, const std::string& userId, const Json& value) {
        const auto key = std::make_tuple(std::string(kCollection), std::string(kKey), userId);
        TestStorageObject object;
        // Starts from the stored object so that its creation time survives; the version is new
        // with every write.
        if (auto old = data.storage.find(key); old != data.storage.end()) object = old->second;
        object.collection = kCollection;
        object.key = kKey;
        object.userId = userId;
        object.value = value.dump();
        object.version = TestServerWorld::MakeVersion(data);
        // In Nakama's terms the owner may read the object and no client may write it.
        object.permissionRead = 1;
        object.permissionWrite = 0;
        if (object.createTime == NakamaTimePoint{}) object.createTime = TestServerWorld::Now();
        object.updateTime = TestServerWorld::Now();
        data.storage[key] = std::move(object);
    }

    // The next onboarding prize, else a draw by "chance"; null when the wheel has no segment.
    Json Pick(const Json& record) {
        const Json& common = Common();
        const Json items = common.value("luckywheel_reward_items", Json::object());
        const Json onboarding = common.value("predefined_onboarding_lucky_wheel_reward", Json::array());
        const Json given = record.value("predefined_onboarding_lucky_wheel_reward", Json::array());
        // The number of prizes given is the position in the list. With the default list the first
        // spin gives coins_1000, the second gems_20 and the third is drawn. A listed name without
        // a segment falls through to the draw.
        if (given.size() < onboarding.size()) {
            const std::string name = onboarding[given.size()].get<std::string>();
            if (items.contains(name)) return items[name];
        }
        double total = 0;
        for (const auto& [name, item] : items.items()) total += item.value("chance", 0.0);
        if (items.empty()) return nullptr;
        std::lock_guard lock(mutex);
        // The chances are weights and need not add up to 100. With the default wheel a draw of 45
        // goes to 35 after coins_500, 5 after coins_100 and -5 after gems_5, which wins.
        double draw = std::uniform_real_distribution<double>(0, total > 0 ? total : 1)(random);
        for (const auto& [name, item] : items.items()) {
            draw -= item.value("chance", 0.0);
            if (draw < 0) return item;
        }
        // Reached when all the chances are zero or when rounding leaves a draw that never falls
        // below zero.
        return items.back();
    }

    TestRpcReply Spin(const TestRpcCall& call) {
        int64_t nowMs = 0;
        {
            std::lock_guard lock(mutex);
            // Read in a block of its own, so the mutex is free again before the world is entered.
            nowMs = Now();
        }
        const Json& common = Common();
        const int64_t wait = IntOf(common, "duration_seconds", 0);
        const Json cost = common.value("cost", Json::object());
        auto reply = server.World().With([&](TestServerWorld::Data& data) {
            auto account = data.accounts.find(call.userId);
            if (account == data.accounts.end()) return Refusal(404, "no such player");
            Json record = Record(data, call.userId);
            const int64_t last = IntOf(record, "free_reward_claimed_unix", 0);
            // Claims are in seconds and the clock in milliseconds. A claim at 1000 with a wait of
            // 86400 ends at 87400000 ms; that very millisecond is still paid, the next one is
            // free.
            const bool free = last == 0 || nowMs > (last + wait) * 1000;
            Json wallet = Json::parse(account->second.wallet, nullptr, false);
            if (!wallet.is_object()) wallet = Json::object();
            if (!free) {
                if (IntOf(cost, "type", kCoin) != kCoin) return Refusal(400, "the wheel is not sold for coins");
                const int64_t price = IntOf(cost, "amount", 0);
                if (IntOf(wallet, "coins", 0) < price) return Refusal(402, "not enough coins");
                // Charges only the local copy of the wallet. A refusal further down drops that
                // copy, so the player loses nothing.
                wallet["coins"] = IntOf(wallet, "coins", 0) - price;
            }
            const Json prize = Pick(record);
            if (prize.is_null()) return Refusal(500, "the wheel has no segments");
            for (const Json& reward : prize.value("rewards", Json::array())) {
                const int64_t type = IntOf(reward, "type", 0);
                const int64_t amount = IntOf(reward, "amount", 0);
                // Adds to the balance after the charge, so a paid spin that costs 500 and wins 100
                // takes 400 off. Other reward types are skipped.
                if (type == kCoin) wallet["coins"] = IntOf(wallet, "coins", 0) + amount;
                if (type == kGem) wallet["gems"] = IntOf(wallet, "gems", 0) + amount;
            }
            account->second.wallet = wallet.dump();
            account->second.updateTime = TestServerWorld::Now();
            const Json onboarding = common.value("predefined_onboarding_lucky_wheel_reward", Json::array());
            Json given = record.value("predefined_onboarding_lucky_wheel_reward", Json::array());
            // While the list is unfinished the prize's name is added even if it was drawn, so an
            // entry without a segment uses up its turn instead of blocking the list.
            if (given.size() < onboarding.size()) given.push_back(prize.value("name", ""));
            record["predefined_onboarding_lucky_wheel_reward"] = given;
            // A paid spin leaves the claim time alone and so does not put off the next free one.
            if (free) record["free_reward_claimed_unix"] = nowMs / 1000;
            WriteRecord(data, call.userId, record);
            return TestRpcReply::Ok(Json{{"status", true}, {"message", prize.dump()}}.dump());
        });
        // Counts free and paid spins of all players, but no refusals.
        if (Json::parse(reply.payload, nullptr, false).value("status", false)) {
            std::lock_guard lock(mutex);
            ++granted;
        }
        return reply;
    }
};

TestServerLuckyWheel::TestServerLuckyWheel(TestServer& server, Json config)
    : impl(std::make_shared<Impl>(server, std::move(config))) {}

TestServerLuckyWheel::~TestServerLuckyWheel() = default;

void TestServerLuckyWheel::InstallRpcs(bool serveTime) {
    std::weak_ptr<Impl> weak = impl;
    // The configuration is turned into text once, here, and does not depend on Impl afterwards.
    impl->server.OnRpc("lucky_wheel_config_get", [text = impl->config.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    impl->server.OnRpc("lucky_wheel_spin", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->Spin(call) : TestRpcReply::Fail("the server is shutting down");
    });
    if (!serveTime) return;
    // TestServerLeaderboards::InstallRpcs registers the same name with a clock of its own, which
    // is not tied to this one.
    impl->server.OnRpc("time_unix", [weak](const TestRpcCall&) {
        auto self = weak.lock();
        int64_t nowMs = RealNowMs();
        if (self) {
            std::lock_guard lock(self->mutex);
            nowMs = self->Now();
        }
        return TestRpcReply::Ok(Json{{"time", nowMs}}.dump());
    });
}

void TestServerLuckyWheel::SetSeed(uint32_t seed) {
    std::lock_guard lock(impl->mutex);
    impl->random.seed(seed);
}

int64_t TestServerLuckyWheel::NowMs() const {
    std::lock_guard lock(impl->mutex);
    return impl->Now();
}

void TestServerLuckyWheel::SetNowMs(int64_t unixMs) {
    std::lock_guard lock(impl->mutex);
    impl->frozenMs = unixMs;
}

void TestServerLuckyWheel::Advance(double seconds) {
    std::lock_guard lock(impl->mutex);
    // Also stops a running clock: the first call fixes it at the real time plus `seconds`, and it
    // then stands still until moved again. A fraction counts, so 1.5 adds 1500 ms.
    impl->frozenMs = impl->Now() + static_cast<int64_t>(seconds * 1000);
}

int64_t TestServerLuckyWheel::ClaimedAt(const std::string& userId) const {
    return impl->server.World().With(
        [&](TestServerWorld::Data& data) { return IntOf(Impl::Record(data, userId), "free_reward_claimed_unix", 0); });
}

void TestServerLuckyWheel::SetClaimedAt(const std::string& userId, int64_t unixSeconds) {
    impl->server.World().With([&](TestServerWorld::Data& data) {
        // Changes one field of the stored record, so the onboarding prizes stay. Setting 0 makes
        // the next spin free.
        Json record = Impl::Record(data, userId);
        record["free_reward_claimed_unix"] = unixSeconds;
        Impl::WriteRecord(data, userId, record);
    });
}

std::vector<std::string> TestServerLuckyWheel::OnboardingGiven(const std::string& userId) const {
    return impl->server.World().With([&](TestServerWorld::Data& data) {
        std::vector<std::string> names;
        // value() returns a copy, so the loop does not depend on the temporary record.
        for (const Json& name : Impl::Record(data, userId).value("predefined_onboarding_lucky_wheel_reward", Json::array())) {
            if (name.is_string()) names.push_back(name.get<std::string>());
        }
        return names;
    });
}

void TestServerLuckyWheel::HoldSpins() { impl->server.Hold("rpc"); }

void TestServerLuckyWheel::ReleaseSpins() { impl->server.Release("rpc"); }

int TestServerLuckyWheel::SpinsGranted() const {
    std::lock_guard lock(impl->mutex);
    return impl->granted;
}

Json TestServerLuckyWheel::DefaultConfig() {
    Json items = Json::object();
    // Ordered JSON keeps this insertion order, which is also the order Pick walks. Moving a line
    // changes which prize a given seed draws. The eight chances add up to 100.
    items["coins_500"] = Segment("coins_500", 4, kCoin, 500, 10);
    items["coins_100"] = Segment("coins_100", 0, kCoin, 100, 30);
    items["gems_5"] = Segment("gems_5", 1, kGem, 5, 10);
    items["coins_200"] = Segment("coins_200", 2, kCoin, 200, 20);
    items["chest"] = Segment("chest", 3, kCoin, 1500, 2, true);
    items["gems_20"] = Segment("gems_20", 5, kGem, 20, 5);
    items["coins_1000"] = Segment("coins_1000", 6, kCoin, 1000, 8);
    items["coins_300"] = Segment("coins_300", 7, kCoin, 300, 15);
    // Spin charges by "cost" and does not read "price", so a test that changes the price of a spin
    // must change "cost".
    Json common{{"luckywheel_reward_items", items},
                {"duration_seconds", 86400},
                {"cost", Json{{"type", kCoin}, {"amount", 500}, {"name", ""}}},
                {"price", 500},
                {"predefined_onboarding_lucky_wheel_reward", Json::array({"coins_1000", "gems_20"})}};
    // Sent to clients with the configuration, but Spin uses only the common wheel.
    Json premiumItems = Json::object();
    premiumItems["gems_50"] = Segment("gems_50", 0, kGem, 50, 1);
    Json premium{{"luckywheel_reward_items", premiumItems},
                 {"duration_seconds", 604800},
                 {"cost", Json{{"type", kGem}, {"amount", 20}, {"name", ""}}},
                 {"predefined_onboarding_lucky_wheel_reward", Json::array()}};
    return Json{{"common_lw", common}, {"premium_lw", premium}};
}
