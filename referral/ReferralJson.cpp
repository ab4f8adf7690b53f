/*
 * Turns the server's referral texts into typed records with the help of ServerJson. Each reader
 * parses the whole text first, then fills a local result that it returns only at the end, so an
 * exception on the way leaves the caller with nothing partial. Missing optional fields get
 * defaults, while a value of the wrong kind where an object or list is needed throws.
 */
#include "referral/ReferralJson.h"

#include "server/ServerJson.h"

namespace ReferralJson {
namespace {

using json = nlohmann::ordered_json;

const json& ObjectAt(const json& value, const std::string& what) {
    if (!value.is_object()) throw ServerJsonError("\"" + what + "\" is not a JSON object");
    return value;
}

// The range is checked before the cast, so 8 or -1 never becomes an enum value without a name.
// ReferralPathPlacement then seats such a player by level, like anyone just invited.
ReferralProgressionType ProgressionOf(int32_t value) {
    constexpr auto last = static_cast<int32_t>(ReferralProgressionType::ReferralCompleted);
    return value >= 0 && value <= last ? static_cast<ReferralProgressionType>(value) : ReferralProgressionType::JustInvited;
}

}  // namespace

std::map<std::string, ReferralInvitedPlayers> ReadInvitedPlayers(const std::string& text) {
    const json stored = ServerJson::ParseObject(text, "invited players");
    std::map<std::string, ReferralInvitedPlayers> players;
    for (const auto& [userId, value] : stored.items()) {
        const json& player = ObjectAt(value, userId);
        int64_t seconds = 0;
        // The key is tested first because operator[] on a const json object must not be given a
        // missing key.
        if (!ServerJson::IsAbsent(player, "invited_time")) {
            seconds = ServerJson::ReadInt64(ObjectAt(player["invited_time"], "invited_time"), "seconds", 0);
        }
        const int32_t progression = ServerJson::ReadInt32(player, "referral_progression", 0);
        players[userId] = ReferralInvitedPlayers(userId, DateTime::FromUnixSeconds(seconds), ProgressionOf(progression));
    }
    return players;
}

UserRewards ReadRewards(const std::string& text) {
    const json stored = ServerJson::ParseObject(text, "referral rewards");
    UserRewards rewards;
    // No list at all means no rewards yet, which is not an error.
    if (ServerJson::IsAbsent(stored, "referral_reward_items")) return rewards;
    for (const auto& [userId, list] : ObjectAt(stored["referral_reward_items"], "referral_reward_items").items()) {
        if (!list.is_array()) throw ServerJsonError("the rewards of \"" + userId + "\" are not a list");
        // Creates the user's entry even for an empty list. ReferralPathPlacement counts such a
        // user as having claimed everything and seats them at their level.
        auto& mine = rewards[userId];
        for (const auto& value : list) {
            const json& record = ObjectAt(value, "referral reward item");
            ReferralRewardItem item(userId, ServerJson::ReadString(record, "reward_name", ""),
                                    ServerJson::ReadBool(record, "is_claimed", false),
                                    DateTime::FromUnixSeconds(ServerJson::ReadInt64(record, "claimed_date_unix_time", 0)),
                                    ServerJson::ReadInt32(record, "level", 0));
            mine.insert_or_assign(item.RewardName(), item);
        }
    }
    return rewards;
}

RewardNotice ReadRewardNotice(const std::string& content) {
    const json notice = ServerJson::ParseObject(content, "referral reward notice");
    for (const char* key : {"reward_name", "invited_user_id"}) {
        // Checked before reading, since the reads below would quietly turn a missing key into an
        // empty text.
        if (ServerJson::IsAbsent(notice, key)) throw ServerJsonError(std::string("the notice has no \"") + key + "\"");
    }
    return {ServerJson::ReadString(notice, "reward_name", ""), ServerJson::ReadString(notice, "invited_user_id", "")};
}

ClaimGrant ReadClaimGrant(const std::string& message) {
    const json grant = ServerJson::ParseObject(message, "claim message");
    ClaimGrant read;
    // An absent key leaves the optional empty, so the caller can tell no coins entry from a grant
    // of 0.
    if (!ServerJson::IsAbsent(grant, "coins")) read.coins = ServerJson::ReadInt32(grant, "coins", 0);
    if (!ServerJson::IsAbsent(grant, "gems")) read.gems = ServerJson::ReadInt32(grant, "gems", 0);
    if (!ServerJson::IsAbsent(grant, "inventory_item")) read.inventoryItem = ServerJson::ReadString(grant, "inventory_item", "");
    return read;
}

}  // namespace ReferralJson
