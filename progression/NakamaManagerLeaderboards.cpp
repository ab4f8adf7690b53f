// NakamaManager's coin leaderboards: the three period boards read with the player's own record,
// the rows made from the server's records, and the prize table of ranks 1 to 3.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;
using Rows = NakamaManager::LeaderboardRows;

// Used by ProcessLeaderboardRecord when a record's metadata carries no display_name.
constexpr const char* kDefaultDisplayName = "کاربر Zelmora";
constexpr const char* kDefaultFrame = "cosmetic_frame_default";
// The limit passed to ListLeaderboardRecords. The player's own record is asked for separately by
// owner id, so a player ranked 250 still gets a row although the board stops at 100.
constexpr int32_t kBoardSize = 100;

// What the three period reads differ in.
struct Period {
    LeaderboardTypeEnum type;
    const char* name;
    // Pointers to members instead of references: a Period can then be a constant built without a
    // manager, and it is applied to the live manager after the wait in ProcessPeriod.
    Rows NakamaManager::*rows;
    // An empty string stored through this pointer means that the last read gave no end time; the
    // screen then hides its countdown.
    std::optional<std::string> NakamaManager::*expiry;
};

const Period kWeekly{LeaderboardTypeEnum::Weekly, "ProcessWeeklyLeaderboard",
                     &NakamaManager::weeklyLeaderboardUserDataDictionary, &NakamaManager::WeeklyExpireTimeString};
const Period kMonthly{LeaderboardTypeEnum::Monthly, "ProcessMonthlyLeaderboard",
                      &NakamaManager::monthlyLeaderboardUserDataDictionary, &NakamaManager::MonthlyExpireTimeString};
const Period kSeasonal{LeaderboardTypeEnum::Seasonal, "ProcessSeasonalLeaderboard",
                       &NakamaManager::seasonalLeaderboardUserDataDictionary,
                       &NakamaManager::SeasonalExpireTimeString};

// A time whose count since the epoch is 0 stands for "no time" and becomes an empty string, so
// that a missing expiry does not turn into a date in 1970.
std::string IsoTime(NakamaTimePoint time) {
    if (time.time_since_epoch().count() == 0) return "";
    return DateTime::FromTimePoint(time).ToIsoString();
}

// Rebuilds a record as JSON for the log lines in ProcessPeriod; the rows themselves are made from
// the record directly. An absent username is left out instead of being written as null.
json RecordJson(const LeaderboardRecord& record) {
    json o = json::object();
    o["leaderboard_id"] = record.leaderboardId;
    o["owner_id"] = record.ownerId;
    if (record.username) o["username"] = *record.username;
    o["score"] = record.score;
    o["subscore"] = record.subscore;
    o["num_score"] = record.numScore;
    // The metadata goes in as the server's raw text, so the log shows it as an escaped string and
    // not as a nested object.
    o["metadata"] = record.metadata;
    o["rank"] = record.rank;
    o["expiry_time"] = IsoTime(record.expiryTime);
    return o;
}

json RecordsJson(const std::vector<LeaderboardRecord>& records) {
    json list = json::array();
    for (const auto& record : records) list.push_back(RecordJson(record));
    return list;
}

// An absent member means that the rank has no prize and gives nullopt. An object with neither
// coins nor gems still gives a LeaderboardReward with both amounts empty, which GetReward later
// turns into no prize as well.
std::optional<LeaderboardReward> ReadPrize(const json& object, std::string_view key) {
    if (ServerJson::IsAbsent(object, key)) return std::nullopt;
    const json& prize = object.at(std::string(key));
    // The exception leaves ReadLeaderboardRewardTable before it returns, so one malformed prize
    // refuses the whole table.
    if (!prize.is_object()) throw ServerJsonError(std::string(key) + " is not an object");
    LeaderboardReward reward;
    if (!ServerJson::IsAbsent(prize, "coins")) reward.Coins = ServerJson::ToInt32(prize.at("coins"), "coins");
    if (!ServerJson::IsAbsent(prize, "gems")) reward.Gems = ServerJson::ToInt32(prize.at("gems"), "gems");
    return reward;
}

// The shared path of the three period reads. It takes its arguments by value because a coroutine
// can outlive the caller's variables. The rows and the expiry text are written into the manager
// through the Period's member pointers, and the rows are also handed back to the caller. A manager
// that is gone before or after the wait ends the read with nullopt.
Task<std::optional<Rows>> ProcessPeriod(std::weak_ptr<NakamaManager> weak, Period period) {
    const std::string name = period.name;
    GlobalLogger::Log(name + " called ");
    auto self = weak.lock();
    if (!self) co_return std::nullopt;
    auto reading = self->GetLeaderboard(period.type);
    // The strong reference is dropped before the wait so that this frame does not keep the manager
    // alive while the server answers. It is locked again afterwards, and members may be touched
    // only after that second check.
    self.reset();
    auto records = co_await std::move(reading);
    self = weak.lock();
    if (!self) co_return std::nullopt;
    auto& expiry = (*self).*period.expiry;
    auto& rows = (*self).*period.rows;
    // A failed read and an empty board are treated alike: the expiry text is emptied and the
    // caller gets nullopt, while the rows of an earlier read stay in the manager.
    if (!records || records->records.empty()) {
        expiry = std::string();
        co_return std::nullopt;
    }
    GlobalLogger::Log(name + " records.Records " + RecordsJson(records->records).dump());
    GlobalLogger::Log(name + " records.OwnerRecords " + RecordsJson(records->ownerRecords).dump());
    rows.Clear();
    // Both loops key the rows by the owner's id, which is what lets the screen find the player's
    // row with NakamaUserId.
    for (const auto& record : records->records) rows.Set(record.ownerId, NakamaManager::ProcessLeaderboardRecord(record));
    for (const auto& record : records->ownerRecords) {
        // The server leaves the rank out of a record it has not ranked.
        if (record.rank == 0) {
            // One unranked own record ends the read as "no board", even when the board itself has
            // records; the caller then gets neither the rows nor an end time.
            expiry = std::string();
            co_return std::nullopt;
        }
        rows.Set(record.ownerId, NakamaManager::ProcessLeaderboardRecord(record));
    }
    // The period's end is taken from the first record. front() is valid here because an empty list
    // has already returned above.
    expiry = IsoTime(records->records.front().expiryTime);
    // rows is a reference into the manager, so this copies it: the caller's rows do not change
    // when the same board is read again.
    co_return rows;
}

}  // namespace

// An unknown type, a missing login and a failed listing are logged and returned as nullopt instead
// of being thrown, so ProcessPeriod handles them like a board without records.
Task<std::optional<LeaderboardRecordList>> NakamaManager::GetLeaderboard(LeaderboardTypeEnum type) {
    const auto id = GetLeaderboardId(type);
    if (!id) {
        GlobalLogger::LogError("GetLeaderboard : no board of type " + std::to_string(static_cast<int32_t>(type)));
        co_return std::nullopt;
    }
    if (!client || !session) {
        GlobalLogger::LogError("GetLeaderboard : not logged in");
        co_return std::nullopt;
    }
    // The player's id is copied before the first wait. After that wait the method uses its local
    // id, owners and login and touches no member, so it does not depend on the manager still being
    // there.
    std::vector<std::string> owners{NakamaUserId};
    auto living = LiveLoginOrNone(*this, "GetLeaderboard");
    const std::optional<NakamaLogin> login = co_await std::move(living);
    if (!login) co_return std::nullopt;
    auto listing = login->client->ListLeaderboardRecords(login->session, *id, std::move(owners), kBoardSize);
    auto listed = co_await std::move(listing);
    if (!listed.ok()) {
        GlobalLogger::LogError("GetLeaderboard : " + listed.error.message);
        co_return std::nullopt;
    }
    co_return std::move(listed.value);
}

// Carries the rank twice, as text and as a number: a record of rank 2 gives "2" and 2. The screen
// picks the podium place by the text and looks up the prize by the number.
LeaderboardUserData NakamaManager::ProcessLeaderboardRecord(const LeaderboardRecord& record) {
    // A record written without metadata carries none; its row takes the defaults.
    const json metadata = record.metadata.empty() ? json::object() : ServerJson::ParseObject(record.metadata, "metadata");
    // Tested before the cast to int32_t below, which would otherwise change a larger rank
    // silently. Rank 0 passes here; ProcessPeriod tests for it in the owner records.
    if (record.rank < 0 || record.rank > std::numeric_limits<int32_t>::max()) {
        throw ServerJsonError("rank " + std::to_string(record.rank) + " is out of range");
    }
    return LeaderboardUserData(record.ownerId, ServerJson::ReadString(metadata, "display_name", kDefaultDisplayName),
                               ServerJson::ReadString(metadata, "avatar", kDefaultFrame),
                               ServerJson::ReadString(metadata, "frame", kDefaultFrame), std::to_string(record.rank),
                               static_cast<int32_t>(record.rank), std::to_string(record.score), record.numScore);
}

// A plain function that hands a weak reference to ProcessPeriod. The manager has to be owned by a
// shared_ptr: without one, weak_from_this gives an empty reference and the result is nullopt.
Task<std::optional<NakamaManager::LeaderboardRows>> NakamaManager::ProcessWeeklyLeaderboard() {
    return ProcessPeriod(weak_from_this(), kWeekly);
}

Task<std::optional<NakamaManager::LeaderboardRows>> NakamaManager::ProcessMonthlyLeaderboard() {
    return ProcessPeriod(weak_from_this(), kMonthly);
}

Task<std::optional<NakamaManager::LeaderboardRows>> NakamaManager::ProcessSeasonalLeaderboard() {
    return ProcessPeriod(weak_from_this(), kSeasonal);
}

// The table is read completely into a local before it replaces the one held, so a failed call or a
// refused table ends with an exception and leaves the previous prizes in place.
Task<void> NakamaManager::GetLeaderboardRewardData() {
    auto weak = weak_from_this();
    auto calling = CallRpc(BackendRPCId::RPCIdLeaderboardRewardDataListItems, std::nullopt);
    const json payload = co_await std::move(calling);
    GlobalLogger::Log("GetLeaderboardRewardData : " + payload.dump());
    auto table = ReadServerJson<std::map<std::string, LeaderboardRewardData>>(
                     "GetLeaderboardRewardData", [&] { return ReadLeaderboardRewardTable(payload); })
                     .ValueOrThrow();
    if (auto self = weak.lock()) self->leaderboardRewardDataDictionary = std::move(table);
}

// The outer member names are the board ids and become the map's keys; the inner leaderboard_id is
// stored but not used as a key. A board such as {"first_rank": {"coins": 500}} gives FirstRank
// with 500 coins, and SecondRank and ThirdRank stay empty.
std::map<std::string, LeaderboardRewardData> NakamaManager::ReadLeaderboardRewardTable(const json& table) {
    if (!table.is_object()) throw ServerJsonError("the prize table is not an object");
    std::map<std::string, LeaderboardRewardData> prizes;
    for (const auto& [boardId, value] : table.items()) {
        if (!value.is_object()) throw ServerJsonError("the prizes of " + boardId + " are not an object");
        LeaderboardRewardData data;
        data.LeaderboardID = ServerJson::ReadString(value, "leaderboard_id", "");
        data.FirstRank = ReadPrize(value, "first_rank");
        data.SecondRank = ReadPrize(value, "second_rank");
        data.ThirdRank = ReadPrize(value, "third_rank");
        prizes[boardId] = std::move(data);
    }
    return prizes;
}

// Answers from the table held and asks the server nothing. Before GetLeaderboardRewardData has
// filled the table, or for a board or rank it lacks, the answer is nullopt.
std::optional<VirtualCurrency> NakamaManager::GetLeaderboardRewardDataByRank(LeaderboardTypeEnum type,
                                                                             int32_t rank) const {
    if (leaderboardRewardDataDictionary.empty()) return std::nullopt;
    const auto id = GetLeaderboardId(type);
    if (!id) return std::nullopt;
    const auto found = leaderboardRewardDataDictionary.find(*id);
    if (found == leaderboardRewardDataDictionary.end()) return std::nullopt;
    return GetRewardForRank(found->second, rank);
}

std::optional<std::string> NakamaManager::GetLeaderboardId(LeaderboardTypeEnum type) {
    switch (type) {
        case LeaderboardTypeEnum::Weekly: return LeaderboardIDs::Weekly;
        case LeaderboardTypeEnum::Monthly: return LeaderboardIDs::Monthly;
        case LeaderboardTypeEnum::Seasonal: return LeaderboardIDs::Seasonal;
    }
    // Reached by a value outside the three enumerators, which a cast from an integer can produce.
    return std::nullopt;
}

std::optional<VirtualCurrency> NakamaManager::GetRewardForRank(const LeaderboardRewardData& data, int32_t rank) {
    // Points at the optional, not at the reward, so that the three ranks share the emptiness test
    // below. The default case returns, so the pointer is set by the time it is read.
    const std::optional<LeaderboardReward>* prize = nullptr;
    switch (rank) {
        case 1: prize = &data.FirstRank; break;
        case 2: prize = &data.SecondRank; break;
        case 3: prize = &data.ThirdRank; break;
        default: return std::nullopt;
    }
    if (!*prize) return std::nullopt;
    return GetReward(**prize);
}

// Coins win over gems: a prize of 500 coins and 10 gems is given as 500 coins. The test is for
// presence, so a stored amount of 0 coins still counts as a prize of 0.
std::optional<VirtualCurrency> NakamaManager::GetReward(const LeaderboardReward& reward) {
    if (reward.Coins) return VirtualCurrency(CurrencyType::Coin, *reward.Coins);
    if (reward.Gems) return VirtualCurrency(CurrencyType::Gem, *reward.Gems);
    return std::nullopt;
}
