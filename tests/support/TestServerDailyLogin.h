#pragma once
// The daily login reward on the test server: the reward table from a fixture, and per player a
// login-streak track, a days-active count and a welcome-back flag worked out from the days the
// player logged in on a clock that tests move. The login's fetch of the table counts as the
// day's login; the player's records then arrive as a daily login notice (stored, pushed), and
// again after each claim. "daily_login_reward_claim" credits the table's coins and gems for the
// three kinds and refuses what is not eligible.
//
// The rules, by days on the server's clock (Unix seconds / 86400):
//   - a first login, or one after a gap of more than a day, starts the streak at day 1; the next
//     day's login moves it on by one, and after the table's last day it starts again at 1;
//   - every new day adds one active day; the days-active claim is eligible when the count is a
//     milestone of the table;
//   - a login after `welcomeBackDays` or more days away makes the welcome-back reward eligible.
//
// Threads: the procedures run on the server thread; the other methods may be called from any.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

class TestServer;
class TestServerRealtime;

struct TestDailyLoginState {
    int64_t totalDaysActive = 0;
    int32_t loginStreakRewardTrack = 0;
    int32_t daysActiveRewardTrack = 0;
    bool eligibleLoginStreak = false;
    bool eligibleDaysActive = false;
    bool eligibleWelcomeBack = false;
    int64_t lastLoginDay = -1;  // none yet
    int64_t calculationUnixDate = 0;
};

class TestServerDailyLogin {
public:
    static constexpr int32_t kNotificationCode = 1005;
    static constexpr int kWelcomeBackDays = 7;

    // `table` as the configuration call answers it: {"daily_login_streak_rewards": {"1": [...]},
    // "daily_login_milestone_rewards": {"7": [...]}, "welcome_back_rewards": [...]}.
    TestServerDailyLogin(TestServer& server, TestServerRealtime& realtime, nlohmann::ordered_json table);
    ~TestServerDailyLogin();
    TestServerDailyLogin(const TestServerDailyLogin&) = delete;
    TestServerDailyLogin& operator=(const TestServerDailyLogin&) = delete;

    // "daily_login_reward_config_get" and "daily_login_reward_claim".
    void InstallRpcs();

    // The server's clock, Unix seconds; it starts at the real time and moves only when told.
    [[nodiscard]] int64_t Now() const;
    void SetNow(int64_t unixSeconds);
    void AdvanceDays(int days);
    // From now on the clock runs with the real one (a server to play against).
    void FollowRealClock();

    [[nodiscard]] TestDailyLoginState StateOf(const std::string& userId) const;
    void SetState(const std::string& userId, const TestDailyLoginState& state);
    // The records' JSON as the notice carries it.
    [[nodiscard]] static nlohmann::ordered_json RecordsJson(const TestDailyLoginState& state);
    // Stores and pushes the player's records as a notice; its id.
    std::string PushRecords(const std::string& userId);

    // A week of coins and gems, milestones 7, 14, 21 and 28 and a welcome-back gift.
    [[nodiscard]] static nlohmann::ordered_json DefaultTable();

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
