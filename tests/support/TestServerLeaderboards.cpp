/*
 * Keeps three coin boards on a test server and empties each when its week, month or season ends.
 * The records live in the server's world; Impl adds the clock and the stored end of each board's
 * period. Coins go through Impl::Add, which first rolls ended periods and then raises the player's
 * record or makes one. No timer runs: a period is reset when coins arrive, when SetTime or Roll is
 * called, or when a listing wrapped by InstallRoutes is requested. The installed handlers and the
 * hook hold the state weakly, so they do not keep it alive.
 */
#include "tests/support/TestServerLeaderboards.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerRoutes.h"
#include "tests/support/TestServerWorld.h"

namespace {

using json = nlohmann::json;
using namespace std::chrono;

// Also the list of valid ids: Add refuses a board that is not in it, and Roll resets only these.
const std::vector<std::string>& Boards() {
    static const std::vector<std::string> ids{TestServerLeaderboards::kWeekly, TestServerLeaderboards::kMonthly,
                                              TestServerLeaderboards::kSeasonal};
    return ids;
}

NakamaTimePoint Midnight(sys_days day) { return time_point_cast<seconds>(sys_time<seconds>(day)); }

// The record's metadata: the player's look as the account shows it.
std::string LookOf(const TestAccount& account) {
    // With exceptions off, malformed metadata parses to a discarded value, which is no object, so
    // the default avatar and frame are used.
    auto metadata = json::parse(account.metadata, nullptr, false);
    json look = json::object();
    look["display_name"] = account.displayName.empty() ? account.username : account.displayName;
    const bool profile = metadata.is_object();
    look["avatar"] = profile && metadata.contains("avatar") && metadata["avatar"].is_string()
                         ? metadata["avatar"].get<std::string>()
                         : "cosmetic_avatar_default";
    look["frame"] = profile && metadata.contains("frame") && metadata["frame"].is_string()
                        ? metadata["frame"].get<std::string>()
                        : "cosmetic_frame_default";
    return look.dump();
}

}  // namespace

// `mutex` guards `now` and `ends` and is not recursive, so a method that holds it must not call
// one that locks it. It is also released before the world is entered. `server` is a plain
// reference and has to outlive this state.
struct TestServerLeaderboards::Impl {
    TestServer& server;
    Options options;
    mutable std::mutex mutex;
    NakamaTimePoint now;
    // Filled on first use by EndOf and moved on by Roll. A default time point means that the end
    // is not worked out yet.
    std::map<std::string, NakamaTimePoint> ends;  // by board id

    Impl(TestServer& s, Options o) : server(s), options(std::move(o)), now(options.start) {
        if (options.rewardTableJson.empty()) options.rewardTableJson = DefaultRewardTableJson();
    }

    NakamaTimePoint Clock() const {
        if (options.realTime) return time_point_cast<seconds>(system_clock::now());
        std::lock_guard lock(mutex);
        return now;
    }

    NakamaTimePoint EndOf(const std::string& boardId) {
        std::lock_guard lock(mutex);
        auto& end = ends[boardId];
        // Clock() is called under the lock only with realTime, where it returns before locking.
        // The test clock is read directly, as Clock() would lock the same mutex again.
        if (end == NakamaTimePoint{}) end = PeriodEndAfter(boardId, options.realTime ? Clock() : now);
        return end;
    }

    void Roll() {
        const auto at = Clock();
        for (const auto& board : Boards()) {
            const auto end = EndOf(board);
            // The end itself belongs to the next period: a clock exactly at midnight resets the
            // board. A clock moved backwards resets nothing and keeps the stored end.
            if (at < end) continue;
            {
                std::lock_guard lock(mutex);
                // Counted from the clock and not from the old end, so a jump over several periods
                // needs one reset and lands in the period that holds `at`.
                ends[board] = PeriodEndAfter(board, at);
            }
            server.World().With([&](TestServerWorld::Data& data) {
                auto& records = data.leaderboardRecords;
                records.erase(std::remove_if(records.begin(), records.end(),
                                             [&](const TestLeaderboardRecord& r) { return r.leaderboardId == board; }),
                              records.end());
            });
        }
    }

    bool Add(const std::string& boardId, const std::string& userId, int64_t coins) {
        if (std::find(Boards().begin(), Boards().end(), boardId) == Boards().end()) return false;
        // Must come before the record is looked up, or coins earned after a period's end would be
        // added to the old period's score.
        Roll();
        const auto account = server.World().Account(userId);
        // A player without an account still gets a record, with an empty look and the user id as
        // the username.
        const std::string look = account ? LookOf(*account) : R"({})";
        const std::string username = account ? account->username : userId;
        const auto end = EndOf(boardId);
        const auto at = Clock();
        server.World().With([&](TestServerWorld::Data& data) {
            // A player has one record per board. Adding to it refreshes the look and the update
            // time, but keeps the creation time, the username and the expiry, which still holds
            // because Roll has just removed records of an ended period.
            for (auto& record : data.leaderboardRecords) {
                if (record.leaderboardId != boardId || record.ownerId != userId) continue;
                record.score += coins;
                record.numScore += 1;
                record.metadata = look;
                record.updateTime = at;
                return;
            }
            TestLeaderboardRecord record;
            record.leaderboardId = boardId;
            record.ownerId = userId;
            record.username = username;
            record.score = coins;
            record.metadata = look;
            record.createTime = record.updateTime = at;
            record.expiryTime = end;
            data.leaderboardRecords.push_back(std::move(record));
        });
        return true;
    }
};

TestServerLeaderboards::TestServerLeaderboards(TestServer& server, Options options)
    : impl(std::make_shared<Impl>(server, std::move(options))) {
    // The boards are registered before the players, whose coins are added to them below.
    for (const auto& board : Boards()) server.World().AddLeaderboard(board);
    for (const auto& player : impl->options.players) {
        TestAccount account;
        account.userId = player.userId;
        account.username = player.userId.empty() ? "" : player.userId;
        account.displayName = player.displayName;
        account.metadata = json{{"avatar", player.avatar}, {"frame", player.frame}, {"level", 5}}.dump();
        // The returned id is used from here on, since the fixture's own may be empty.
        const std::string id = server.World().AddAccount(account);
        if (player.weeklyCoins > 0) impl->Add(kWeekly, id, player.weeklyCoins);
        if (player.monthlyCoins > 0) impl->Add(kMonthly, id, player.monthlyCoins);
        if (player.seasonalCoins > 0) impl->Add(kSeasonal, id, player.seasonalCoins);
    }
}

TestServerLeaderboards::~TestServerLeaderboards() = default;

std::vector<TestLeaderboardPlayer> TestServerLeaderboards::FixturePlayers() {
    const std::vector<std::pair<std::string, std::string>> people{
        {"lb-arash", "آرش"},   {"lb-sara", "سارا"},   {"lb-nima", "نیما"},   {"lb-mina", "مینا"},
        {"lb-kaveh", "کاوه"},  {"lb-shirin", "شیرین"}, {"lb-babak", "بابک"},  {"lb-laleh", "لاله"},
        {"lb-omid", "امید"},   {"lb-parisa", "پریسا"}, {"lb-reza", "رضا"},    {"lb-yasaman", "یاسمن"},
    };
    const std::vector<std::string> avatars{"cosmetic_avatar_default", "cosmetic_avatar_opponent_boy"};
    std::vector<TestLeaderboardPlayer> players;
    for (size_t i = 0; i < people.size(); ++i) {
        TestLeaderboardPlayer player;
        player.userId = people[i].first;
        player.displayName = people[i].second;
        player.avatar = avatars[i % avatars.size()];
        const auto step = static_cast<int64_t>(i);
        // Falls by 700 a player, from 9600 for the first to 1900 for the twelfth, so all are above
        // zero and get a record.
        player.weeklyCoins = 9600 - 700 * step;
        // Each board has its own order: Parisa leads the month, Babak the season.
        player.monthlyCoins = 48000 - 3100 * static_cast<int64_t>((i * 5 + 3) % people.size());
        // 5 and 7 share no factor with 12, so each formula gives every place from 0 to 11 once and
        // no two players tie. Babak has i = 6: (6 * 7 + 6) % 12 = 0, the full 185000. Place 11
        // gets 47500. Changing the number of players can break this.
        player.seasonalCoins = 185000 - 12500 * static_cast<int64_t>((i * 7 + 6) % people.size());
        players.push_back(std::move(player));
    }
    return players;
}

std::string TestServerLeaderboards::DefaultRewardTableJson() {
    json table = json::object();
    table[kWeekly] = {{"leaderboard_id", kWeekly},
                      {"first_rank", {{"coins", 5000}}},
                      {"second_rank", {{"coins", 2500}}},
                      {"third_rank", {{"gems", 10}}}};
    table[kMonthly] = {{"leaderboard_id", kMonthly},
                       {"first_rank", {{"gems", 100}}},
                       {"second_rank", {{"gems", 50}}},
                       {"third_rank", {{"coins", 10000}}}};
    table[kSeasonal] = {{"leaderboard_id", kSeasonal},
                        {"first_rank", {{"gems", 500}}},
                        {"second_rank", {{"gems", 250}}},
                        {"third_rank", {{"gems", 100}}}};
    return table.dump();
}

void TestServerLeaderboards::InstallRpcs() {
    // The table is copied into the handler, so this reply does not depend on Impl.
    impl->server.OnRpc("leaderboard_reward_data_list_items",
                       [table = impl->options.rewardTableJson](const TestRpcCall&) { return TestRpcReply::Ok(table); });
    std::weak_ptr<Impl> weak = impl;
    impl->server.OnRpc("time_unix", [weak](const TestRpcCall&) {
        auto self = weak.lock();
        // Once the boards are gone the real clock answers. Either way the reading is in whole
        // seconds, sent as milliseconds.
        const auto at = self ? self->Clock() : time_point_cast<seconds>(system_clock::now());
        return TestRpcReply::Ok(json{{"time", duration_cast<milliseconds>(at.time_since_epoch()).count()}}.dump());
    });
}

void TestServerLeaderboards::InstallRoutes() {
    // Collects the server's default handlers by method and pattern instead of installing them, so
    // that two of them can be wrapped below.
    std::map<std::string, TestHttpHandler> defaults;
    detail::AddDefaultRoutes(impl->server, [&](const std::string& method, const std::string& pattern, TestHttpHandler h) {
        defaults[method + " " + pattern] = std::move(h);
    });
    std::weak_ptr<Impl> weak = impl;
    for (const char* pattern : {"/v2/leaderboard/{leaderboard_id}", "/v2/leaderboard/{leaderboard_id}/owner/{owner_id}"}) {
        // at() throws if the default routes lack this pattern, so a renamed route fails here at
        // once. The handler is copied into the lambda because `defaults` ends with this method.
        auto list = defaults.at(std::string("GET ") + pattern);
        impl->server.OnHttp("GET", pattern, [weak, list](const TestHttpRequest& request) {
            if (auto self = weak.lock()) self->Roll();
            return list(request);
        });
    }
}

void TestServerLeaderboards::AddCoins(const std::string& userId, int64_t coins) {
    for (const auto& board : Boards()) impl->Add(board, userId, coins);
}

bool TestServerLeaderboards::AddCoins(const std::string& boardId, const std::string& userId, int64_t coins) {
    return impl->Add(boardId, userId, coins);
}

std::function<void(const std::string&, int32_t)> TestServerLeaderboards::CoinsEarnedHook() {
    std::weak_ptr<Impl> weak = impl;
    return [weak](const std::string& userId, int32_t coins) {
        // Losses and zero are dropped here; the AddCoins methods pass their amount on unchecked.
        if (coins <= 0) return;
        auto self = weak.lock();
        if (!self) return;
        for (const auto& board : Boards()) self->Add(board, userId, coins);
    };
}

NakamaTimePoint TestServerLeaderboards::Now() const { return impl->Clock(); }

void TestServerLeaderboards::SetTime(NakamaTimePoint now) {
    {
        // The lock ends with this block, because Roll locks the same mutex through Clock and
        // EndOf. With realTime the value is stored but Clock does not read it.
        std::lock_guard lock(impl->mutex);
        impl->now = now;
    }
    impl->Roll();
}

NakamaTimePoint TestServerLeaderboards::PeriodEnd(const std::string& boardId) const { return impl->EndOf(boardId); }

void TestServerLeaderboards::Roll() { impl->Roll(); }

// An id that is neither weekly nor seasonal is treated as monthly. The result is later than `now`
// even when `now` is exactly a boundary.
NakamaTimePoint TestServerLeaderboards::PeriodEndAfter(const std::string& boardId, NakamaTimePoint now) {
    const auto today = floor<days>(now);
    if (boardId == kWeekly) {
        // The next Saturday's midnight after today (a Saturday itself ends at the next one).
        const weekday day{today};
        // Weekday subtraction wraps to 0..6 and is never negative: Wednesday gives 3, Sunday 6,
        // Saturday 0, which becomes 7.
        const auto ahead = (Saturday - day).count();
        return Midnight(today + days{ahead == 0 ? 7 : ahead});
    }
    const year_month_day date{today};
    auto month = date.year() / date.month();
    if (boardId == kSeasonal) {
        const auto index = static_cast<unsigned>(date.month()) - 1;  // 0..11
        // Months to add to January for the next quarter's start. May has index 4: (4 / 3 + 1) * 3
        // = 6, so July. December has index 11 and gives 12, which carries into January of the next
        // year.
        month = date.year() / January + months{static_cast<int>((index / 3 + 1) * 3)};
    } else {
        month += months{1};
    }
    return Midnight(sys_days{month / 1});
}
