// NakamaManager's cash-reward tournament section: the three configuration loads of the login's
// fetch, the join, the quest read and the two claims with the player's state they bring, the
// tournament board and the winner's phone registration.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardJson.h"

namespace {

using json = nlohmann::ordered_json;

// The most board records one listing asks for; the player's own record is requested beside them
// through the owner list.
constexpr int32_t kBoardSize = 100;

// Serves the log lines of ProcessCRLeaderboard only. The ordered JSON type keeps the fields in the
// order they are written here.
json RecordsJson(const std::vector<LeaderboardRecord>& records) {
    json list = json::array();
    for (const auto& record : records) {
        json o = json::object();
        o["leaderboard_id"] = record.leaderboardId;
        o["owner_id"] = record.ownerId;
        // The username is optional in a record; without one the field is left out rather than
        // written as null.
        if (record.username) o["username"] = *record.username;
        o["score"] = record.score;
        o["num_score"] = record.numScore;
        o["metadata"] = record.metadata;
        o["rank"] = record.rank;
        list.push_back(std::move(o));
    }
    return list;
}

// One row per record in the order received, so the server's ranking order carries over to the
// screen.
std::vector<LeaderboardUserData> Rows(const std::vector<LeaderboardRecord>& records) {
    std::vector<LeaderboardUserData> rows;
    rows.reserve(records.size());
    for (const auto& record : records) rows.push_back(NakamaManager::ProcessLeaderboardRecord(record));
    return rows;
}

// A state reply's procedure: the reply read, and an accepted state kept by the facade if it is
// still there.
Task<PlayerCashRewardReply> CallForState(std::weak_ptr<NakamaManager> weak, std::string id, std::optional<json> payload) {
    // The manager is passed as a weak pointer and may already be gone; then no call is made and a
    // default reply goes back.
    auto self = weak.lock();
    if (!self) co_return PlayerCashRewardReply{};
    auto calling = self->CallRpc(std::move(id), std::move(payload));
    // The strong reference is dropped before the wait, so this coroutine does not itself keep the
    // manager alive while the reply is pending.
    self.reset();
    const json reply = co_await std::move(calling);
    // An unreadable reply throws here to whoever awaits the task, before the held state is
    // touched.
    auto read = ReadPlayerCashRewardReply(reply).ValueOrThrow();
    // A refused reply still goes back to the caller, but the state held from before stays in
    // place.
    if (read.success) {
        // Locked a second time because the manager may have been destroyed during the wait; the
        // caller gets the reply either way.
        if (auto held = weak.lock()) held->PalyerCashRewardData = read.data;
    }
    co_return read;
}

}  // namespace

Task<std::string> NakamaManager::GetCashRewardQuestsConfigJson() {
    return CallRpcPayload(BackendRPCId::RPCIdGetCashRewardQuestsConfig, std::nullopt);
}

// Fetches, parses and merges the quest definitions. Parsing finishes before the map is touched, so
// a payload that does not read throws and leaves the held quests unchanged.
Task<void> NakamaManager::GetCashRewardQuestsConfig() {
    auto weak = weak_from_this();
    auto asking = GetCashRewardQuestsConfigJson();
    const std::string text = co_await std::move(asking);
    auto quests = ProcessCashRewardQuestsConfigJson(text);
    // The manager is looked up again after the wait, and the parsed quests are dropped if it has
    // gone.
    auto self = weak.lock();
    if (!self) co_return;
    // A held id keeps its first definition: a repeated load only adds new ids.
    for (auto& quest : quests) self->cashRewardQuests.try_emplace(quest.QuestID, std::move(quest));
}

std::vector<CashRewardQuestData> NakamaManager::ProcessCashRewardQuestsConfigJson(std::string_view text) {
    return ReadCashRewardQuestsConfig(text).ValueOrThrow();
}

Task<std::string> NakamaManager::GetCashRewardChestConfigJson() {
    return CallRpcPayload(BackendRPCId::RPCIdGetCashRewardChestConfig, std::nullopt);
}

Task<void> NakamaManager::GetCashRewardChestConfig() {
    auto weak = weak_from_this();
    auto asking = GetCashRewardChestConfigJson();
    const std::string text = co_await std::move(asking);
    auto config = ProcessCashRewardChestConfigJson(text);
    // Unlike the quest definitions, which are merged by id, the chest configuration is replaced as
    // a whole by each successful load.
    if (auto self = weak.lock()) self->cRRewardConfig = std::move(config);
}

CRRewardConfg NakamaManager::ProcessCashRewardChestConfigJson(std::string_view text) {
    return ReadCashRewardChestConfig(text).ValueOrThrow();
}

Task<std::string> NakamaManager::GetPhoneNumberRequestsJson() {
    return CallRpcPayload(BackendRPCId::RpcIdGetPhoneNumberRequests, std::nullopt);
}

Task<void> NakamaManager::GetPhoneNumberRequests() {
    auto weak = weak_from_this();
    auto asking = GetPhoneNumberRequestsJson();
    const std::string text = co_await std::move(asking);
    auto requests = ProcessPhoneNumberRequestsJson(text);
    // Replaced as a whole too: a request absent from the newest reply disappears from the map.
    if (auto self = weak.lock()) self->PhoneNumberRequests = std::move(requests);
}

std::map<std::string, bool> NakamaManager::ProcessPhoneNumberRequestsJson(std::string_view text) {
    return ReadPhoneNumberRequests(text).ValueOrThrow();
}

// Discards the reply because CallForState has already stored an accepted state. A refused join
// therefore looks the same to the caller as an accepted one, while an unreadable reply still
// throws.
Task<void> NakamaManager::JoinCashRewardTournament() {
    auto joining = CallForState(weak_from_this(), BackendRPCId::RPCIdJoinCashRewardTournament, std::nullopt);
    (void)co_await std::move(joining);
}

// Besides returning the reply, a successful read replaces PalyerCashRewardData, which the
// tournament panel copies afterwards.
Task<PlayerCashRewardReply> NakamaManager::GetPlayerCRTournamentQuests() {
    return CallForState(weak_from_this(), BackendRPCId::RPCIdGetPlayerTournamentQuests, std::nullopt);
}

// An accepted claim brings the player's whole new state, so callers can redraw from
// PalyerCashRewardData without a second read.
Task<PlayerCashRewardReply> NakamaManager::ClaimCRTournamentQuest(int32_t questId) {
    json payload{{"quest_id", questId}};
    return CallForState(weak_from_this(), BackendRPCId::RPCIdClaimTournamentQuest, std::move(payload));
}

Task<PlayerCashRewardReply> NakamaManager::ClaimCRTournamentChest(int32_t chestNumber) {
    json payload{{"claimed_chest_number", chestNumber}};
    return CallForState(weak_from_this(), BackendRPCId::RPCIdClaimTournamentChest, std::move(payload));
}

// The same read-and-store step as in CallForState, for a reply that is already at hand: it throws
// on an unreadable one and keeps the old state on a refusal.
PlayerCashRewardReply NakamaManager::ExtractPlayerCashRewardData(const json& reply) {
    auto read = ReadPlayerCashRewardReply(reply).ValueOrThrow();
    if (read.success) PalyerCashRewardData = read.data;
    return read;
}

// Gives no list when there is no login, when no live login can be had or when the listing fails;
// the first and last of these are logged here.
Task<std::optional<LeaderboardRecordList>> NakamaManager::GetCRTournamentLeaderboard() {
    if (!client || !session) {
        GlobalLogger::LogError("GetLeaderboard : not logged in");
        co_return std::nullopt;
    }
    // Naming the player as an owner makes the listing return their record in ownerRecords as well,
    // even when they rank below the board's limit.
    std::vector<std::string> owners{NakamaUserId};
    auto living = LiveLoginOrNone(*this, "GetLeaderboard");
    const std::optional<NakamaLogin> login = co_await std::move(living);
    if (!login) co_return std::nullopt;
    auto listing = login->client->ListTournamentRecords(login->session, CRTournamentID, std::move(owners), kBoardSize);
    auto listed = co_await std::move(listing);
    if (!listed.ok()) {
        GlobalLogger::LogError("GetLeaderboard : " + listed.error.message);
        co_return std::nullopt;
    }
    co_return std::move(listed.value);
}

Task<NakamaManager::CRLeaderboardRows> NakamaManager::ProcessCRLeaderboard() {
    GlobalLogger::Log("ProcessCRLeaderboard called ");
    auto reading = GetCRTournamentLeaderboard();
    auto records = co_await std::move(reading);
    // A failed listing and an empty board both give the default pair, even if an own record came
    // back with the empty board.
    if (!records || records->records.empty()) co_return CRLeaderboardRows{};
    GlobalLogger::Log("ProcessCRLeaderboard records.Records " + RecordsJson(records->records).dump());
    GlobalLogger::Log("ProcessCRLeaderboard records.OwnerRecords " + RecordsJson(records->ownerRecords).dump());
    // The first half is the board, the second the player's own record; Panel_CashReward relies on
    // this order.
    co_return CRLeaderboardRows{Rows(records->records), Rows(records->ownerRecords)};
}

Task<std::pair<bool, int32_t>> NakamaManager::RegisterPhoneNumber(std::string phoneNumber) {
    // The writer keeps the player's text a JSON string; the number stays out of every log line.
    json payload{{"phone_number", std::move(phoneNumber)}};
    // Nothing is stored in the manager here: the outcome exists only in the returned pair.
    auto calling = CallRpc(BackendRPCId::RpcIdRegisterPhoneNumber, std::move(payload));
    const json reply = co_await std::move(calling);
    co_return ExtractPhoneNumberRegistrationData(reply);
}

// Throws when the reply does not have the expected form, and RegisterPhoneNumber passes that on to
// its awaiting caller.
std::pair<bool, int32_t> NakamaManager::ExtractPhoneNumberRegistrationData(const json& reply) {
    return ReadPhoneNumberRegistration(reply).ValueOrThrow();
}
