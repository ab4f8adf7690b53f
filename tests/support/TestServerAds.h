#pragma once
// The rewarded ads on the test server. "ad_config_get" answers with the configuration it was
// given (the local server's fixture). "ad_claim_reward" keeps a wait per player: a claim sooner
// than the configuration's "duration_seconds" after the player's last one is refused with 429;
// otherwise it credits the configured "reward" ({"coins", "gems"}) to the account's wallet, writes
// the claim time into "ad_claimed_time_unix" of UserData/custom_account_data and answers
// {"status": true}. With a time procedure installed, "time_unix" answers with the same clock.
//
// Threads: the procedures run on the server thread; the other methods may be called from any.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class TestServer;

class TestServerAds {
public:
    TestServerAds(TestServer& server, nlohmann::ordered_json config);
    ~TestServerAds();
    TestServerAds(const TestServerAds&) = delete;
    TestServerAds& operator=(const TestServerAds&) = delete;

    // "ad_config_get" and "ad_claim_reward"; "time_unix" too when `serveTime`.
    void InstallRpcs(bool serveTime = false);

    // The clock of the claims, Unix milliseconds: the real one until a test sets it.
    [[nodiscard]] int64_t NowMs() const;
    void SetNowMs(int64_t unixMs);
    void Advance(double seconds);

    // The player's last claim (Unix seconds, 0 for none), as the record holds it.
    [[nodiscard]] int64_t ClaimedAt(const std::string& userId) const;
    void SetClaimedAt(const std::string& userId, int64_t unixSeconds);
    [[nodiscard]] int ClaimsAccepted() const;

    // 2 gems a claim, an hour's wait, the default split between the two networks.
    [[nodiscard]] static nlohmann::ordered_json DefaultConfig();

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
