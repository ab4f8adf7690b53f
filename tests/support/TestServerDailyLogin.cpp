/*
 * Tracks daily logins per player and pays out the rewards they earn. Fetching the table counts the
 * login, which sets eligibility flags; a claim checks and clears one flag, credits the wallet and
 * sends the updated records as a notice. The clock and the player states sit behind one mutex,
 * which is released before any call into the world or the realtime server. Days are whole
 * multiples of 86400 seconds on a clock that tests can shift.
 */
#include "tests/support/TestServerDailyLogin.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

namespace {

using Json = nlohmann::ordered_json;
constexpr int64_t kDaySeconds = 86400;

Json Reward(int type, int amount) { return Json{{"type", type}, {"amount", amount}, {"name", ""}}; }

// The rewards under `key` of a track object, or none.
Json TrackRewards(const Json& table, const char* track, int32_t key) {
    auto found = table.find(track);
    if (found == table.end() || !found->is_object()) return Json::array();
    // Track positions are JSON object keys, so day 3 is looked up as "3"; a day without an array
    // of rewards gives an empty one.
    auto rewards = found->find(std::to_string(key));
    return rewards != found->end() && rewards->is_array() ? *rewards : Json::array();
}

int32_t LastStreakDay(const Json& table) {
    int32_t last = 0;
    if (auto found = table.find("daily_login_streak_rewards"); found != table.end() && found->is_object()) {
        // Keys are compared as numbers, because as text "10" would sort before "9". They have to
        // be numeric, since std::stoi throws otherwise. Without a streak table the result is 0,
        // which keeps every streak at 1.
        for (const auto& [key, unused] : found->items()) last = std::max(last, std::stoi(key));
    }
    return last;
}

bool IsMilestone(const Json& table, int32_t count) {
    auto found = table.find("daily_login_milestone_rewards");
    // Only an exact count matches: with a milestone at 7, the 8th active day is none.
    return found != table.end() && found->is_object() && found->contains(std::to_string(count));
}

TestRpcReply ClaimStatus(bool ok, int code = 200, const std::string& message = "") {
    Json reply{{"status", ok}};
    if (!ok) {
        reply["code"] = code;
        reply["message"] = message;
    }
    return TestRpcReply::Ok(reply.dump());
}

}  // namespace

struct TestServerDailyLogin::Impl {
    Impl(TestServer& s, TestServerRealtime& r, Json t) : server(s), realtime(r), table(std::move(t)) {}

    TestServer& server;
    TestServerRealtime& realtime;
    const Json table;
    mutable std::mutex mutex;
    bool followRealClock = false;
    int64_t frozen = RealNow();
    // Added to whichever base is in use, the frozen start time or the real clock, so all the ways
    // of moving the clock only change this.
    int64_t offset = 0;

    static int64_t RealNow() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    // Under the lock.
    [[nodiscard]] int64_t Current() const { return (followRealClock ? RealNow() : frozen) + offset; }
    std::map<std::string, TestDailyLoginState> players;

    // The day's login: under the lock.
    void CountLogin(TestDailyLoginState& state) {
        const int64_t now = Current();
        const int64_t day = now / kDaySeconds;
        state.calculationUnixDate = now;
        // A repeated login on the same day refreshes the calculation date only; a reward already
        // claimed today does not become eligible again.
        if (state.lastLoginDay == day) return;
        // Worked out before lastLoginDay is overwritten below. The value -1 marks a player who has
        // never logged in and so is not returning; a last login on day 100 counts as returning
        // from day 107.
        const bool returning = state.lastLoginDay >= 0 && day - state.lastLoginDay >= kWelcomeBackDays;
        const int32_t last = LastStreakDay(table);
        // With a 7-day table, track 3 moves to 4 on the next day, while track 7 or a skipped day
        // falls through to 1.
        if (state.lastLoginDay >= 0 && day == state.lastLoginDay + 1 && state.loginStreakRewardTrack < last) {
            ++state.loginStreakRewardTrack;
        } else {
            state.loginStreakRewardTrack = 1;
        }
        state.eligibleLoginStreak = true;
        ++state.totalDaysActive;
        ++state.daysActiveRewardTrack;
        // Assigned rather than only raised, so an unclaimed milestone lapses on the next new day.
        // The welcome-back flag below is only ever raised here and waits until it is claimed.
        state.eligibleDaysActive = IsMilestone(table, state.daysActiveRewardTrack);
        if (returning) state.eligibleWelcomeBack = true;
        state.lastLoginDay = day;
    }

    std::string Push(const std::string& userId) {
        TestNotification notification;
        notification.userId = userId;
        notification.subject = "daily_login_reward";
        notification.code = kNotificationCode;
        {
            // Only the snapshot of the records needs the lock; holding it during the calls below
            // would tie this mutex to the locks of the world and the realtime server.
            std::lock_guard lock(mutex);
            notification.content = RecordsJson(players[userId]).dump();
        }
        notification.createTime = TestServerWorld::Now();
        // Storing comes first because it yields the id, so that the pushed copy and the stored
        // notice carry the same one.
        notification.id = server.World().AddNotification(notification);
        Notification pushed{notification.id,       notification.subject,    notification.content, notification.code,
                            notification.senderId, notification.createTime, notification.persistent};
        (void)realtime.Push(userId, std::vector<Notification>{pushed});
        return notification.id;
    }

    // Adds the rewards' coins and gems to the player's wallet.
    void Credit(const std::string& userId, const Json& rewards) {
        (void)server.World().EditAccount(userId, [&](TestAccount& account) {
            Json wallet = Json::parse(account.wallet, nullptr, false);
            if (!wallet.is_object()) wallet = Json::object();
            for (const auto& reward : rewards) {
                const int type = reward.value("type", 0);
                // Type 1 is coins and type 2 is gems; rewards of other types are skipped and leave
                // the wallet as it is.
                const char* key = type == 1 ? "coins" : type == 2 ? "gems" : nullptr;
                if (key) wallet[key] = wallet.value(key, 0) + reward.value("amount", 0);
            }
            account.wallet = wallet.dump();
        });
    }

    TestRpcReply Config(const TestRpcCall& call) {
        // A call without a user gets the table but counts no login and sends no notice.
        if (!call.userId.empty()) {
            {
                // The inner scope matters: Push locks the same mutex, and std::mutex cannot be
                // locked twice by one thread.
                std::lock_guard lock(mutex);
                CountLogin(players[call.userId]);
            }
            (void)Push(call.userId);
        }
        return TestRpcReply::Ok(table.dump());
    }

    TestRpcReply Claim(const TestRpcCall& call) {
        const Json body = Json::parse(call.payload, nullptr, false);
        const std::string kind = body.is_object() && body.contains("claim_type") && body["claim_type"].is_string()
                                     ? body["claim_type"].get<std::string>()
                                     : std::string();
        Json rewards;
        {
            std::lock_guard lock(mutex);
            // The entry is created on first use, so a player who never logged in has all flags
            // false and is refused below.
            auto& state = players[call.userId];
            state.calculationUnixDate = Current();
            bool* flag = nullptr;
            if (kind == "login_streak") {
                flag = &state.eligibleLoginStreak;
                // The reward is looked up at the track's present position; only a login moves the
                // track, never a claim.
                rewards = TrackRewards(table, "daily_login_streak_rewards", state.loginStreakRewardTrack);
            } else if (kind == "days_active") {
                flag = &state.eligibleDaysActive;
                rewards = TrackRewards(table, "daily_login_milestone_rewards", state.daysActiveRewardTrack);
            } else if (kind == "welcome_back") {
                flag = &state.eligibleWelcomeBack;
                rewards = table.value("welcome_back_rewards", Json::array());
            } else {
                return ClaimStatus(false, 400, "unknown claim type");
            }
            // Checking and clearing the flag under one lock means that two claims for the same
            // reward cannot both be credited.
            if (!*flag) return ClaimStatus(false, 409, "not eligible");
            *flag = false;
        }
        // The wallet is credited before the notice goes out, so a client that reacts to the notice
        // finds the new balance.
        Credit(call.userId, rewards);
        (void)Push(call.userId);
        return ClaimStatus(true);
    }
};

TestServerDailyLogin::TestServerDailyLogin(TestServer& server, TestServerRealtime& realtime, Json table)
    : impl(std::make_shared<Impl>(server, realtime, std::move(table))) {}

TestServerDailyLogin::~TestServerDailyLogin() = default;

void TestServerDailyLogin::InstallRpcs() {
    std::weak_ptr<Impl> weak = impl;
    impl->server.OnRpc("daily_login_reward_config_get", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->Config(call) : TestRpcReply::Fail("the daily login reward is gone", 14);
    });
    impl->server.OnRpc("daily_login_reward_claim", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        return self ? self->Claim(call) : TestRpcReply::Fail("the daily login reward is gone", 14);
    });
}

int64_t TestServerDailyLogin::Now() const {
    std::lock_guard lock(impl->mutex);
    return impl->Current();
}

void TestServerDailyLogin::SetNow(int64_t unixSeconds) {
    std::lock_guard lock(impl->mutex);
    // Shifts by the difference to the present reading: with a base of 1000 and an offset of 50,
    // setting 2000 adds 950 and makes the offset 1000. A clock that follows real time keeps
    // running from there.
    impl->offset += unixSeconds - impl->Current();
}

void TestServerDailyLogin::AdvanceDays(int days) {
    std::lock_guard lock(impl->mutex);
    // Only the clock moves; a login is counted at the player's next fetch of the table.
    impl->offset += static_cast<int64_t>(days) * kDaySeconds;
}

void TestServerDailyLogin::FollowRealClock() {
    std::lock_guard lock(impl->mutex);
    // Read before the switch so that the clock does not jump. From frozen 1000 plus offset 500 it
    // reads 1500; if the real time is 1200 the new reading would be 1700, so the offset drops to
    // 300 and the clock still reads 1500.
    const int64_t now = impl->Current();
    impl->followRealClock = true;
    impl->offset += now - impl->Current();
}

TestDailyLoginState TestServerDailyLogin::StateOf(const std::string& userId) const {
    std::lock_guard lock(impl->mutex);
    auto found = impl->players.find(userId);
    // Uses find rather than indexing, so asking about an unknown player adds no entry.
    return found == impl->players.end() ? TestDailyLoginState{} : found->second;
}

void TestServerDailyLogin::SetState(const std::string& userId, const TestDailyLoginState& state) {
    std::lock_guard lock(impl->mutex);
    // Replaces the state silently; the player hears of it only through PushRecords or the next
    // notice.
    impl->players[userId] = state;
}

Json TestServerDailyLogin::RecordsJson(const TestDailyLoginState& state) {
    // The key spellings are part of the payload and have to stay as they are for readers of the
    // notice. The last login day is left out.
    return Json{{"total_days_active", state.totalDaysActive},
                {"login_streak_reward_track", state.loginStreakRewardTrack},
                {"days_active_reward_track", state.daysActiveRewardTrack},
                {"eligible_login_streak", state.eligibleLoginStreak},
                {"eligible_days_active", state.eligibleDaysActive},
                {"calculation_unix_date", state.calculationUnixDate},
                {"eligable_wellcome_back_reward", state.eligibleWelcomeBack}};
}

std::string TestServerDailyLogin::PushRecords(const std::string& userId) { return impl->Push(userId); }

Json TestServerDailyLogin::DefaultTable() {
    Json streak = Json::object();
    // Indexed by day minus one. Day 3 has its own branch below, so its 0 is never used.
    const int coins[] = {50, 100, 0, 150, 200, 300, 600};
    for (int day = 1; day <= 7; ++day) {
        Json rewards = Json::array();
        if (day == 3) {
            rewards = Json::array({Reward(1, 120), Reward(2, 5)});
        } else {
            rewards.push_back(Reward(1, coins[day - 1]));
            // Gems join from day 5: that day gives 200 coins and 10 gems, day 7 gives 600 coins
            // and 20 gems.
            if (day >= 5) rewards.push_back(Reward(2, day == 7 ? 20 : 10));
        }
        streak[std::to_string(day)] = rewards;
    }
    // The days-active count does not wrap, so with this table no milestone follows the 28th day.
    Json milestones = Json::object();
    milestones["7"] = Json::array({Reward(1, 500)});
    milestones["14"] = Json::array({Reward(1, 800), Reward(2, 10)});
    milestones["21"] = Json::array({Reward(1, 1200), Reward(2, 20)});
    milestones["28"] = Json::array({Reward(1, 2000), Reward(2, 50)});
    return Json{{"daily_login_streak_rewards", streak},
                {"daily_login_milestone_rewards", milestones},
                {"welcome_back_rewards", Json::array({Reward(1, 1000), Reward(2, 25)})}};
}
