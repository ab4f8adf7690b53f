#pragma once
// The lucky wheel on the test server. "lucky_wheel_config_get" answers with the configuration it
// was given (the common and premium wheels). "lucky_wheel_spin" picks the prize: the common
// wheel's onboarding list first, one entry per spin in order, then a draw weighted by each
// segment's "chance" from a seedable random. The spin is the free one when the player never
// claimed it or the server's now is past the last claim plus the common wheel's
// "duration_seconds"; the claim is then written into "free_reward_claimed_unix" of
// Rewards/luckywheel. Otherwise it is paid: the common wheel's "cost" in coins is charged, and a
// wallet short of it is refused with 402. The prize's coins and gems are credited and the reply
// is {"status": true, "message": "<the prize's JSON>"}. With a time procedure installed,
// "time_unix" answers with the same clock.
//
// Late and missing answers: HoldSpins keeps every socket procedure unanswered until
// ReleaseSpins (a spin that is never released is never answered).
//
// Threads: the procedures run on the server thread; the other methods may be called from any.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TestServer;

class TestServerLuckyWheel {
public:
    TestServerLuckyWheel(TestServer& server, nlohmann::ordered_json config);
    ~TestServerLuckyWheel();
    TestServerLuckyWheel(const TestServerLuckyWheel&) = delete;
    TestServerLuckyWheel& operator=(const TestServerLuckyWheel&) = delete;

    // "lucky_wheel_config_get" and "lucky_wheel_spin"; "time_unix" too when `serveTime`.
    void InstallRpcs(bool serveTime = false);

    void SetSeed(uint32_t seed);
    // The clock of the claims, Unix milliseconds: the real one until a test sets it.
    [[nodiscard]] int64_t NowMs() const;
    void SetNowMs(int64_t unixMs);
    void Advance(double seconds);

    // The player's stored record: the last free claim (Unix seconds, 0 for none) and the
    // onboarding prizes already given.
    [[nodiscard]] int64_t ClaimedAt(const std::string& userId) const;
    void SetClaimedAt(const std::string& userId, int64_t unixSeconds);
    [[nodiscard]] std::vector<std::string> OnboardingGiven(const std::string& userId) const;

    void HoldSpins();
    void ReleaseSpins();
    [[nodiscard]] int SpinsGranted() const;

    // A common wheel of eight coin and gem segments (one a chest) listed out of index order, a
    // day's cool-down, 500 coins a paid spin, a two-prize onboarding list; a premium wheel beside.
    [[nodiscard]] static nlohmann::ordered_json DefaultConfig();

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
