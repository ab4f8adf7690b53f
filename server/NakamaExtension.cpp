/*
 * Turns each kind of user record into a profile through one builder, so the metadata keys and
 * their defaults are the same for all. The overloads settle only what differs: how the creation
 * time is written, and whether the inviter and the ban are read. Bad data throws inside the
 * ReadServerJson call, and the profile is returned only after its last setter has run.
 */
#include "server/NakamaExtension.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;
using ServerJson::ReadBool;
using ServerJson::ReadInt32;
using ServerJson::ReadInt64;
using ServerJson::ReadString;

// The default cosmetics of a profile whose metadata names none. A key that holds an empty text
// keeps it: only a missing or null key takes the default.
constexpr const char* kDefaultFrame = "cosmetic_frame_default";
constexpr const char* kDefaultBanner = "cosmetic_banner_default";
constexpr const char* kDefaultLogo = "cosmetic_logo_default";
constexpr const char* kDefaultBadge = "cosmetic_badge_default";
constexpr const char* kDefaultLine = "cosmetic_line_default";
constexpr const char* kDefaultBoard = "cosmetic_board_default";

// Borrows the record's strings, so it must not outlive the record; here it lasts for one Build
// call. The fields are filled by position and share a type, so a swapped order would still
// compile.
struct Identity {
    const std::string& id;
    const std::string& username;
    const std::string& displayName;
    const std::string& avatarUrl;
};

// The metadata rows both record kinds share; `withAccountFacts` adds the inviter and the ban.
NakamaUserData Build(const Identity& who, const std::string& metadata, DateTime created, bool withAccountFacts) {
    const json meta = ServerJson::ParseObject(metadata, "metadata");
    // A profile with no stored level is at level 1, while the other numbers read below default to
    // 0.
    NakamaUserData data(who.id, who.username, who.displayName, who.avatarUrl, ReadInt32(meta, "level", 1));
    const int32_t xp = ReadInt32(meta, "xp", 0);
    std::string frame = ReadString(meta, "frame", kDefaultFrame);
    std::string banner = ReadString(meta, "banner", kDefaultBanner);
    std::string logo = ReadString(meta, "logo", kDefaultLogo);
    std::string badge = ReadString(meta, "badge", kDefaultBadge);
    std::string line = ReadString(meta, "line", kDefaultLine);
    std::string board = ReadString(meta, "board", kDefaultBoard);
    const int32_t earnedCoins = ReadInt32(meta, "total_earned_coins", 0);
    const int32_t earnedGems = ReadInt32(meta, "total_earned_gems", 0);
    const int32_t played = ReadInt32(meta, "total_played_match", 0);
    const int32_t won = ReadInt32(meta, "total_win_match", 0);
    const int32_t lost = ReadInt32(meta, "total_lost_match", 0);
    const int64_t lastOnline = ReadInt64(meta, "last_online_time_unix", 0);
    const bool voice = ReadBool(meta, "is_voice_chat_enabled", false);
    std::string inviter;
    int64_t unban = 0;
    // When this is skipped the two keys are not even type-checked: a match record with a malformed
    // unban_time still builds.
    if (withAccountFacts) {
        inviter = ReadString(meta, "inviterUserID", "");
        unban = ReadInt64(meta, "unban_time", 0);
    }
    data.SetCosmetics(std::move(frame), std::move(banner), std::move(logo), std::move(badge), std::move(line),
                      std::move(board));
    data.SetXP(xp);
    data.SetStats(earnedCoins, earnedGems, played, won, lost);
    // 0 means "online now": the server writes it while the player is connected.
    data.SetDateTimes(created, lastOnline != 0 ? DateTime::FromUnixSeconds(lastOnline) : DateTime::UtcNow());
    data.SetVoiceChatEnabled(voice);
    if (withAccountFacts) {
        data.SetInviterUserID(std::move(inviter));
        // The ban's end is converted to local time, while the last-online time above is passed on
        // without that step. With 0 or no key the minimum date is stored, which lies before any
        // real time.
        data.SerUnBanTime(unban != 0 ? DateTime::FromUnixSeconds(unban).ToLocalTime() : DateTime::MinValue());
    }
    return data;
}

}  // namespace

NakamaResult<NakamaUserData> NakamaExtension::GetNakamaUserData(const NakamaUser& user) {
    return ReadServerJson<NakamaUserData>("GetNakamaUserData", [&user] {
        // A default time point is the clock's epoch; it is taken as a missing date rather than a
        // real one.
        if (user.createTime == NakamaTimePoint{}) throw ServerJsonError("the user record has no creation time");
        return Build({user.id, user.username, user.displayName, user.avatarUrl}, user.metadata,
                     DateTime::FromTimePoint(user.createTime), true);
    });
}

NakamaResult<NakamaUserData> NakamaExtension::GetNakamaUserData(const NakamaMatchUserRecord& user) {
    return ReadServerJson<NakamaUserData>("GetNakamaUserData", [&user] {
        int64_t seconds = 0;
        const char* begin = user.createTime.data();
        const char* end = begin + user.createTime.size();
        auto [ptr, ec] = std::from_chars(begin, end, seconds);
        // The whole text must be one number. "1700000000" passes; "1700000000.5" stops at the dot,
        // leaving ptr short of end, and is refused, as are an empty text, a leading space or plus
        // sign, and a value beyond 64 bits.
        if (begin == end || ec != std::errc{} || ptr != end) {
            // Quoting at most 32 characters bounds the message, however long the received text is.
            throw ServerJsonError("the creation time \"" + user.createTime.substr(0, 32) + "\" is not Unix seconds");
        }
        return Build({user.id, user.username, user.displayName, user.avatarUrl}, user.metadata,
                     DateTime::FromUnixSeconds(seconds), false);
    });
}

NakamaResult<NakamaUserData> NakamaExtension::GetNakamaUserData(const Friend& friendRecord) {
    // Goes through the user-record overload, so a friend's inviter and ban are read as well.
    return GetNakamaUserData(friendRecord.user);
}
