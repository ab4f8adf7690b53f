/*
 * Turns the tournament's server replies into typed data. Configurations and phone-number requests
 * arrive as text and are parsed here, while the other replies are already JSON. Each public reader
 * does its work inside ReadServerJson under a name of its own, and the helpers above them report a
 * wrong shape by throwing. A missing or null member is mostly read as a default, whereas a member
 * of the wrong kind is an error.
 */
#include "tournament/CashRewardJson.h"

#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// Throws when the key is missing, so callers test for absence first.
const json& Member(const json& object, const char* key) { return object.at(key); }

// A list member; empty when missing or null.
const json* List(const json& object, const char* key) {
    // Null stands for an absent list, which lets callers that care tell it from a list that was
    // sent empty.
    if (ServerJson::IsAbsent(object, key)) return nullptr;
    const json& list = Member(object, key);
    if (!list.is_array()) throw ServerJsonError(std::string("\"") + key + "\" is not a list");
    return &list;
}

// Returns the very value it was given, so the result is valid only as long as that value is.
// `what` names the value in the error text.
const json& Object(const json& value, std::string_view what) {
    if (!value.is_object()) throw ServerJsonError(std::string(what) + " is not a JSON object");
    return value;
}

// Keeps the order as sent, because a chest's payments are looked up by position: stage 2 reads
// entry 1.
std::vector<int32_t> ReadNumbers(const json& object, const char* key) {
    std::vector<int32_t> numbers;
    if (const json* list = List(object, key)) {
        numbers.reserve(list->size());
        for (const auto& value : *list) numbers.push_back(ServerJson::ToInt32(value, key));
    }
    return numbers;
}

// Kept as sent: a value beyond the known ones is checked by whoever indexes with it.
template <typename E>
E ReadEnum(const json& object, const char* key) {
    // An absent member becomes the enum's value 0.
    return static_cast<E>(ServerJson::ReadInt32(object, key, 0));
}

CashRewardQuestData ReadQuestDefinition(const json& value) {
    const json& o = Object(value, "a quest definition");
    CashRewardQuestData quest;
    quest.QuestID = ServerJson::ReadInt32(o, "quest_id", 0);
    quest.QuestGroupID = ServerJson::ReadInt32(o, "quest_group_id", 0);
    // A definition carries a list of goals, whereas the player's own quest below holds a single
    // number.
    quest.Goal = ReadNumbers(o, "goal");
    quest.IsStreak = ServerJson::ReadBool(o, "is_streak", false);
    quest.Type = ReadEnum<CashRewardQuestType>(o, "type");
    quest.CRCAmount = ServerJson::ReadInt32(o, "crc_amount", 0);
    quest.CRCMultiplier = ServerJson::ReadInt32(o, "crc_multiplier", 0);
    quest.KeyAmount = ServerJson::ReadInt32(o, "key_amount", 0);
    quest.Label = ReadEnum<CashRewardQuestLabel>(o, "label");
    return quest;
}

// The player's quest uses other member names than the definition: "id" and "quest_type" here,
// "quest_id" and "type" there.
CashRewardPlayerQuestData ReadPlayerQuest(const json& value) {
    const json& o = Object(value, "a player's quest");
    CashRewardPlayerQuestData quest;
    quest.Goal = ServerJson::ReadInt32(o, "goal", 0);
    quest.Progress = ServerJson::ReadInt32(o, "progress", 0);
    quest.IsCompleted = ServerJson::ReadBool(o, "is_completed", false);
    quest.StartProgress = ServerJson::ReadInt32(o, "start_progress", 0);
    quest.IsStreak = ServerJson::ReadBool(o, "is_streak", false);
    quest.QuestType = ReadEnum<CashRewardQuestType>(o, "quest_type");
    quest.ID = ServerJson::ReadInt32(o, "id", 0);
    return quest;
}

// An absent date becomes the minimum value, but a text that cannot be read as a date throws, which
// ends the reading of the whole state.
DateTime ReadDate(const json& o, const char* key) {
    if (ServerJson::IsAbsent(o, key)) return DateTime::MinValue();
    const std::string text = ServerJson::ToText(Member(o, key), key);
    auto date = DateTime::ParseIso(text);
    if (!date) throw ServerJsonError(std::string("\"") + key + "\" is no date: " + text);
    return *date;
}

PlayerCashRewardData ReadState(const json& message) {
    if (message.is_null()) return {};
    // The server sends the state as an object, or as a text that holds the same JSON.
    const json parsed = message.is_string() ? ServerJson::ParseObject(message.get<std::string>(), "message")
                                            : Object(message, "message");
    // Covers a text whose content is null, which is treated like a null message.
    if (parsed.is_null()) return {};
    PlayerCashRewardData state;
    state.IsActive = ServerJson::ReadBool(parsed, "is_active", false);
    state.CRC = ServerJson::ReadInt32(parsed, "crc", 0);
    state.Stage = ServerJson::ReadInt32(parsed, "stage", 0);
    state.Keys = ServerJson::ReadInt32(parsed, "keys", 0);
    state.TournamentEndDate = ServerJson::ReadInt64(parsed, "tournament_end_date", 0);
    state.TournamentStartDate = ServerJson::ReadInt64(parsed, "tournament_start_date", 0);
    state.QuestRefreshTime = ReadDate(parsed, "quest_refresh_time");
    state.ClaimedChests = ServerJson::ReadInt32(parsed, "claimed_chests", 0);
    if (const json* quests = List(parsed, "quests")) {
        state.Quests.reserve(quests->size());
        for (const auto& quest : *quests) state.Quests.push_back(ReadPlayerQuest(quest));
    }
    return state;
}

// A null entry still gives a prize, an empty one, so the entries after it keep their ranks: in a
// list of null and 50 coins, the coins stay with rank 2. An amount that is not sent is left as the
// default prize has it.
LeaderboardReward ReadPrize(const json& value) {
    LeaderboardReward prize;
    if (value.is_null()) return prize;
    const json& o = Object(value, "a rank's prize");
    if (!ServerJson::IsAbsent(o, "coins")) prize.Coins = ServerJson::ToInt32(o.at("coins"), "coins");
    if (!ServerJson::IsAbsent(o, "gems")) prize.Gems = ServerJson::ToInt32(o.at("gems"), "gems");
    return prize;
}

// Unlike a prize, a null chest is refused, because it is not an object.
CRChestData ReadChest(const json& value) {
    const json& o = Object(value, "a chest");
    CRChestData chest;
    chest.Crc = ReadNumbers(o, "crc");
    chest.Key = ServerJson::ReadInt32(o, "key", 0);
    return chest;
}

// A reply without a status counts as not accepted.
bool StatusIsTrue(const json& reply) {
    return !ServerJson::IsAbsent(reply, "status") && ServerJson::ToBool(reply.at("status"), "status");
}

}  // namespace

// A reply without "quests" gives an empty list, not an error.
NakamaResult<std::vector<CashRewardQuestData>> ReadCashRewardQuestsConfig(std::string_view text) {
    return ReadServerJson<std::vector<CashRewardQuestData>>("ProcessCashRewardQuestsConfigJson", [text] {
        const json reply = ServerJson::ParseObject(text, "the quest configuration");
        std::vector<CashRewardQuestData> quests;
        if (const json* list = List(reply, "quests")) {
            quests.reserve(list->size());
            for (const auto& quest : *list) quests.push_back(ReadQuestDefinition(quest));
        }
        return quests;
    });
}

// Keeps absent and empty apart: a missing list leaves its optional unset, while an empty one sets
// it to a list without entries. A reply of null leaves all three members unset.
NakamaResult<CRRewardConfg> ReadCashRewardChestConfig(std::string_view text) {
    return ReadServerJson<CRRewardConfg>("ProcessCashRewardChestConfigJson", [text] {
        const json reply = json::parse(text);
        CRRewardConfg config;
        if (reply.is_null()) return config;
        const json& o = Object(reply, "the chest configuration");
        if (const json* prizes = List(o, "leaderboard_reward")) {
            // Created before the loop, so that an empty list is still recorded as sent.
            config.LeaderboardRewards.emplace();
            for (const auto& prize : *prizes) config.LeaderboardRewards->push_back(ReadPrize(prize));
        }
        if (const json* chests = List(o, "quest_chests")) {
            config.QuestChests.emplace();
            for (const auto& chest : *chests) config.QuestChests->push_back(ReadChest(chest));
        }
        if (!ServerJson::IsAbsent(o, "reward_banner_url")) {
            config.RewardBannerUrl = ServerJson::ToText(o.at("reward_banner_url"), "reward_banner_url");
        }
        return config;
    });
}

// Maps each user id to its flag; a reply of null means there are no requests.
NakamaResult<std::map<std::string, bool>> ReadPhoneNumberRequests(std::string_view text) {
    return ReadServerJson<std::map<std::string, bool>>("ProcessPhoneNumberRequestsJson", [text] {
        const json reply = json::parse(text);
        std::map<std::string, bool> requests;
        if (reply.is_null()) return requests;
        for (const auto& [userId, flag] : Object(reply, "the phone-number requests").items()) {
            requests[userId] = ServerJson::ToBool(flag, "a phone-number request");
        }
        return requests;
    });
}

NakamaResult<PlayerCashRewardReply> ReadPlayerCashRewardReply(const json& reply) {
    return ReadServerJson<PlayerCashRewardReply>("ExtractPlayerCashRewardData", [&reply] {
        const json& o = Object(reply, "the reply");
        PlayerCashRewardReply read;
        if (StatusIsTrue(o)) {
            // Tests only that the member exists: a null message is accepted and read as the
            // default state, while a missing one is an error.
            if (!o.contains("message")) throw ServerJsonError("an accepted reply without \"message\"");
            read.success = true;
            // Set here rather than read, so an accepted reply has this code whatever "code" it
            // carries.
            read.code = 200;
            read.data = ReadState(o.at("message"));
            return read;
        }
        // For a refused reply only the code is filled in: {"status": false, "code": 409} gives
        // 409, and without a code it is 404.
        read.code = ServerJson::ReadInt32(o, "code", 404);
        return read;
    });
}

// Success depends on the code alone, and "status" is not looked at: {"code": 200} gives true and
// 200, {"code": 409} gives false and 409, and an empty object gives false and 404.
NakamaResult<std::pair<bool, int32_t>> ReadPhoneNumberRegistration(const json& reply) {
    return ReadServerJson<std::pair<bool, int32_t>>("ExtractPhoneNumberRegistrationData", [&reply] {
        const json& o = Object(reply, "the reply");
        if (ServerJson::IsAbsent(o, "code")) return std::pair<bool, int32_t>{false, 404};
        const int32_t code = ServerJson::ToInt32(o.at("code"), "code");
        return std::pair<bool, int32_t>{code == 200, code};
    });
}
