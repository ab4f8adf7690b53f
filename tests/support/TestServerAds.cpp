/*
 * Serves a rewarded-ad configuration and pays a reward into a player's wallet once the wait since
 * the last claim has passed. The installed RPC handlers reach the shared state through a weak
 * pointer and run the claim there. The object's own mutex guards the clock and the accepted count,
 * while accounts and storage are touched inside the world's With callback; the two locks are taken
 * in turn, never nested. The last claim time lives in the player's storage record, so claims and
 * tests see the same value.
 */
#include "tests/support/TestServerAds.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr const char* kCollection = "UserData";
constexpr const char* kKey = "custom_account_data";

int64_t RealNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A missing key, a string, a floating-point number such as 2.0 and a value that is no object all
// give the fallback.
int64_t IntOf(const Json& object, const char* key, int64_t fallback) {
    if (!object.is_object()) return fallback;
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int64_t>() : fallback;
}

// A refusal is still a successful RPC: its code, such as 429, travels inside the JSON body of an
// Ok reply.
TestRpcReply ClaimStatus(bool ok, int code = 200, const std::string& message = "") {
    Json reply{{"status", ok}};
    if (!ok) {
        reply["code"] = code;
        reply["message"] = message;
    }
    return TestRpcReply::Ok(reply.dump());
}

}  // namespace

struct TestServerAds::Impl {
    Impl(TestServer& s, Json c) : server(s), config(std::move(c)) {}
    TestServer& server;
    const Json config;
    mutable std::mutex mutex;
    // Empty while the clock follows real time; once set, the clock stands still until it is set or
    // advanced again.
    std::optional<int64_t> frozenMs;
    int accepted = 0;

    int64_t Now() const { return frozenMs ? *frozenMs : RealNowMs(); }

    // Under the world's lock.
    static Json CustomData(const TestServerWorld::Data& data, const std::string& userId) {
        const auto it = data.storage.find(std::make_tuple(std::string(kCollection), std::string(kKey), userId));
        if (it == data.storage.end()) return Json::object();
        auto value = Json::parse(it->second.value, nullptr, false);
        return value.is_object() ? value : Json::object();
    }
    static void WriteCustomData(TestServerWorld::Data& data, const std::string& userId, const Json& value) {
        const auto key = std::make_tuple(std::string(kCollection), std::string(kKey), userId);
        TestStorageObject object;
        // Starting from the stored object keeps its creation time, which is filled in below only
        // when it is still unset.
        if (auto old = data.storage.find(key); old != data.storage.end()) object = old->second;
        object.collection = kCollection;
        object.key = kKey;
        object.userId = userId;
        object.value = value.dump();
        object.version = TestServerWorld::MakeVersion(data);
        object.permissionRead = 1;
        object.permissionWrite = 0;
        if (object.createTime == NakamaTimePoint{}) object.createTime = TestServerWorld::Now();
        object.updateTime = TestServerWorld::Now();
        data.storage[key] = std::move(object);
    }

    TestRpcReply Claim(const TestRpcCall& call) {
        int64_t nowMs = 0;
        {
            // The time is read before entering the world, so this mutex is free again when the
            // world's lock is taken.
            std::lock_guard lock(mutex);
            nowMs = Now();
        }
        const Json reward = config.contains("reward") ? config["reward"] : Json::object();
        const int64_t wait = IntOf(config, "duration_seconds", 0);
        auto reply = server.World().With([&](TestServerWorld::Data& data) {
            auto account = data.accounts.find(call.userId);
            if (account == data.accounts.end()) return ClaimStatus(false, 404, "no such player");
            Json custom = CustomData(data, call.userId);
            const int64_t last = IntOf(custom, "ad_claimed_time_unix", 0);
            // 0 means never claimed. The record holds whole seconds: a claim at 10000500 ms is
            // kept as 10000, and with a wait of 3600 the next is refused up to and including
            // 13600000 ms and accepted from 13600001.
            if (last != 0 && nowMs <= (last + wait) * 1000) return ClaimStatus(false, 429, "the next free ad is not due yet");
            Json wallet = Json::parse(account->second.wallet, nullptr, false);
            if (!wallet.is_object()) wallet = Json::object();
            for (const char* kind : {"coins", "gems"}) {
                const int64_t amount = IntOf(reward, kind, 0);
                // Adds to the balance and leaves other wallet keys alone: 3 gems and a reward of 2
                // make 5.
                if (amount > 0) wallet[kind] = IntOf(wallet, kind, 0) + amount;
            }
            account->second.wallet = wallet.dump();
            account->second.updateTime = TestServerWorld::Now();
            custom["ad_claimed_time_unix"] = nowMs / 1000;
            WriteCustomData(data, call.userId, custom);
            return ClaimStatus(true);
        });
        // The outcome is read back from the reply, so that refusals do not raise the count.
        if (Json::parse(reply.payload, nullptr, false).value("status", false)) {
            std::lock_guard lock(mutex);
            ++accepted;
        }
        return reply;
    }
};

TestServerAds::TestServerAds(TestServer& server, Json config) : impl(std::make_shared<Impl>(server, std::move(config))) {}

TestServerAds::~TestServerAds() = default;

void TestServerAds::InstallRpcs(bool serveTime) {
    // A weak pointer keeps the handlers from prolonging the state's life; lock() holds it for the
    // length of one call, or yields null once the object is gone.
    std::weak_ptr<Impl> weak = impl;
    impl->server.OnRpc("ad_config_get", [text = impl->config.dump()](const TestRpcCall&) { return TestRpcReply::Ok(text); });
    impl->server.OnRpc("ad_claim_reward", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->Claim(call) : TestRpcReply::Fail("the server is shutting down");
    });
    if (!serveTime) return;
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

int64_t TestServerAds::NowMs() const {
    std::lock_guard lock(impl->mutex);
    return impl->Now();
}

void TestServerAds::SetNowMs(int64_t unixMs) {
    std::lock_guard lock(impl->mutex);
    impl->frozenMs = unixMs;
}

void TestServerAds::Advance(double seconds) {
    std::lock_guard lock(impl->mutex);
    // Leaves the clock frozen even if it was following real time: from 5000 ms, 1.5 seconds gives
    // 6500, and there it stays.
    impl->frozenMs = impl->Now() + static_cast<int64_t>(seconds * 1000);
}

int64_t TestServerAds::ClaimedAt(const std::string& userId) const {
    return impl->server.World().With(
        [&](TestServerWorld::Data& data) { return IntOf(Impl::CustomData(data, userId), "ad_claimed_time_unix", 0); });
}

void TestServerAds::SetClaimedAt(const std::string& userId, int64_t unixSeconds) {
    impl->server.World().With([&](TestServerWorld::Data& data) {
        // The whole record is read first so that its other keys survive the rewrite.
        Json custom = Impl::CustomData(data, userId);
        custom["ad_claimed_time_unix"] = unixSeconds;
        Impl::WriteCustomData(data, userId, custom);
    });
}

int TestServerAds::ClaimsAccepted() const {
    std::lock_guard lock(impl->mutex);
    return impl->accepted;
}

Json TestServerAds::DefaultConfig() {
    return Json{{"reward", {{"gems", 2}}},
                {"duration_seconds", 3600},
                {"services", Json::array({Json{{"service", 0}, {"Chance", 50}, {"fallback_chance", 50}},
                                          Json{{"service", 1}, {"Chance", 50}, {"fallback_chance", 50}}})}};
}
