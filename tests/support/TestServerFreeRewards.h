#pragma once
// The free daily coins, gift codes and the tutorial-video reward on the test server.
//   - "claim_daily_reward": due when the server's clock has reached the player's
//     "daily_reward_next_time_unix" of UserData/custom_account_data (0 or none: due); credits the
//     configured {"reward": {"coins", "gems"}} to the wallet, moves the next time on by its
//     "duration_seconds" (12 hours when none) and answers the configuration as the message;
//     otherwise 429.
//   - "gift_code_redeem": codes from a table {"CODE": {"rewards": [...], "uses": N}}, matched
//     exactly as sent; each player redeems a code once (then 403), a code with "uses" is used up
//     after that many players and one with "used_up" true from the start (then 403), an unknown
//     code is 404. Coins and gems go to the
//     wallet, cosmetics (types 100 and up, by "name") to UserData/inventory_wallet; the message
//     is the list's JSON text.
//   - "video_tutorial_reward_config_get" answers the table; "video_tutorial_reward_claim" pays
//     its rewards once per player and writes Rewards/video_tutorial_reward, then refuses (403).
// With `serveTime`, "time_unix" answers from the same clock.
//
// Threads: the procedures run on the server thread; the other methods may be called from any.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class TestServer;

struct TestServerFreeRewardsConfig {
    nlohmann::ordered_json dailyReward;     // {"reward": {"coins": 100}, "duration_seconds": 43200}
    nlohmann::ordered_json giftCodes;       // {"CODE": {"rewards": [...], "uses": 0}}
    nlohmann::ordered_json tutorialReward;  // {"rewards": [...]}

    // 100 coins every 12 hours; codes "WELCOME" (coins and gems), "ONCE" (one player only),
    // "FRAME" (a cosmetic) and "A:B" (a colon in it); 300 coins for the video.
    [[nodiscard]] static TestServerFreeRewardsConfig Default();
    // The local server's fixture file (free_rewards.json), the tutorial table from `procedures`.
    [[nodiscard]] static TestServerFreeRewardsConfig Read(const std::filesystem::path& file,
                                                          const nlohmann::ordered_json& procedures);
};

class TestServerFreeRewards {
public:
    TestServerFreeRewards(TestServer& server, TestServerFreeRewardsConfig config);
    ~TestServerFreeRewards();
    TestServerFreeRewards(const TestServerFreeRewards&) = delete;
    TestServerFreeRewards& operator=(const TestServerFreeRewards&) = delete;

    void InstallRpcs(bool serveTime = false);

    // The server's clock, Unix milliseconds: the real one until a test sets it.
    [[nodiscard]] int64_t NowMs() const;
    void SetNowMs(int64_t unixMs);
    void Advance(double seconds);

    [[nodiscard]] int64_t NextTimeOf(const std::string& userId) const;
    void SetNextTime(const std::string& userId, int64_t unixSeconds);
    [[nodiscard]] int DailyClaimsAccepted() const;
    // Every code as it arrived, in order.
    [[nodiscard]] std::vector<std::string> CodesReceived() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
