#pragma once
// Reading the tournament's server replies: the quest configuration, the chest configuration,
// the phone-number request list, the player's state (in the "message" of a join, quest read or
// claim, given as an object or as a text that holds one) and the phone registration's answer.
// The server is outside input: a member of the wrong type or out of range makes the reply an
// error value (logged), never a crash or a half-read record.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaResult.h"
#include "tournament/CRRewardConfg.h"
#include "tournament/CashRewardQuestData.h"
#include "tournament/PlayerCashRewardData.h"

// The definitions of "quests" in the reply's order; none when the member is missing or null.
[[nodiscard]] NakamaResult<std::vector<CashRewardQuestData>> ReadCashRewardQuestsConfig(std::string_view text);
// The whole payload as one configuration; JSON null gives the empty one.
[[nodiscard]] NakamaResult<CRRewardConfg> ReadCashRewardChestConfig(std::string_view text);
// User id to flag; JSON null gives the empty map.
[[nodiscard]] NakamaResult<std::map<std::string, bool>> ReadPhoneNumberRequests(std::string_view text);
// A parsed reply read as the triple: a true "status" reads "message" as the state (null gives
// the empty state; a missing "message" is an error), anything else is (false, code or 404).
[[nodiscard]] NakamaResult<PlayerCashRewardReply> ReadPlayerCashRewardReply(const nlohmann::ordered_json& reply);
// (true, 200) exactly when "code" is 200; (false, code) for another code, (false, 404) without.
[[nodiscard]] NakamaResult<std::pair<bool, int32_t>> ReadPhoneNumberRegistration(const nlohmann::ordered_json& reply);
