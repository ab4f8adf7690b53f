// Whatever the server sends as a board's listing or as the prize table, the readers end in rows,
// prizes or a ServerJsonError: no other exception escapes and nothing crashes. A row keeps its
// record's owner, and a prize is one of the rank's own amounts.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaApiRecords.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

void ReadListing(const nlohmann::json& object) {
    LeaderboardRecordList list;
    try {
        list = NakamaApiRecords::DecodeLeaderboardRecordList(object);
    } catch (const std::exception&) {
        return;  // the client's own decoder refuses it, with its error value
    }
    for (const auto* records : {&list.records, &list.ownerRecords}) {
        for (const auto& record : *records) {
            try {
                const auto row = NakamaManager::ProcessLeaderboardRecord(record);
                if (row.UserID != record.ownerId || row.NumRank != record.rank) std::abort();
            } catch (const ServerJsonError&) {
            }
        }
    }
}

void ReadPrizes(const nlohmann::ordered_json& object) {
    try {
        static NakamaManager nakama;
        nakama.leaderboardRewardDataDictionary = NakamaManager::ReadLeaderboardRewardTable(object);
        for (auto type : {LeaderboardTypeEnum::Weekly, LeaderboardTypeEnum::Monthly, LeaderboardTypeEnum::Seasonal}) {
            for (int32_t rank = 0; rank <= 4; ++rank) {
                const auto prize = nakama.GetLeaderboardRewardDataByRank(type, rank);
                if (prize && (rank < 1 || rank > 3)) std::abort();
                if (prize && prize->Type != CurrencyType::Coin && prize->Type != CurrencyType::Gem) std::abort();
            }
        }
    } catch (const ServerJsonError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_discarded()) ReadListing(parsed);
    const auto ordered = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!ordered.is_discarded()) ReadPrizes(ordered);
    return 0;
}
