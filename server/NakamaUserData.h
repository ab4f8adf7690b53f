#pragma once
// A player's public profile: the one record by which every screen shows a player (own profile,
// friends, group and party members, opponents, invitation senders). The server keeps most of it
// in the account's metadata; NakamaExtension builds it from the records the client receives.
//
// It is also written out as JSON and read back: stored friend suggestions and payloads that go
// to other players carry it whole, so the keys below are what peers read. The earned gems go
// under "last_updated", not under their own name; dates are ISO 8601 text that keeps their kind.
// Texts that no builder or setter filled are none (JSON null), not empty.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "server/DateTime.h"

struct NakamaUserData {
    using Text = std::optional<std::string>;

    std::optional<std::string> UserID;       // "UserID"
    std::optional<std::string> Username;     // "Username"
    std::optional<std::string> DisplayName;  // "DisplayName"
    std::optional<std::string> AvatarName;   // "AvatarName": kept in the account's avatar-URL field
    std::optional<std::string> Frame;        // "Frame"
    std::optional<std::string> Banner;       // "Banner"
    std::optional<std::string> Logo;         // "Logo"
    std::optional<std::string> Badge;        // "Badge"
    std::optional<std::string> Line;         // "Line"
    std::optional<std::string> Board;        // "Board"
    int32_t Level = 0;                       // "Level"
    int32_t XP = 0;                          // "XP"
    int32_t TotalEarnedCoins = 0;            // "TotalEarnedCoins"
    int32_t TotalEarnedGems = 0;             // "last_updated"
    int32_t TotalPlayedMatch = 0;            // "TotalPlayedMatch"
    int32_t TotalWinMatch = 0;               // "TotalWinMatch"
    int32_t TotalLostMatch = 0;              // "TotalLostMatch"
    DateTime CreatedDateTime = DateTime::MinValue();     // "CreatedDateTime", UTC
    DateTime LastOnlineDateTime = DateTime::MinValue();  // "LastOnlineDateTime", UTC
    bool IsVoiceChatEnabled = false;                     // "IsVoiceChatEnabled"
    std::string InviterUserID;                           // "InviterUserID": empty when not invited
    DateTime UnbanDateTime = DateTime::MinValue();       // "UnbanDateTime": local time; minimum = no ban

    // The empty record that the JSON reader fills.
    NakamaUserData() = default;
    // A profile with the given names and level; everything else as unset.
    NakamaUserData(Text userID, Text username, Text displayName, Text avatarName, int32_t level)
        : UserID(std::move(userID)), Username(std::move(username)), DisplayName(std::move(displayName)),
          AvatarName(std::move(avatarName)), Level(level) {}

    void SetCosmetics(Text frame, Text banner, Text logo, Text badge, Text line, Text board) {
        Frame = std::move(frame);
        Banner = std::move(banner);
        Logo = std::move(logo);
        Badge = std::move(badge);
        Line = std::move(line);
        Board = std::move(board);
    }
    void SetXP(int32_t xp) { XP = xp; }
    void SetStats(int32_t totalEarnedCoins, int32_t totalEarnedGems, int32_t totalPlayedMatch, int32_t totalWinMatch,
                  int32_t totalLostMatch) {
        TotalEarnedCoins = totalEarnedCoins;
        TotalEarnedGems = totalEarnedGems;
        TotalPlayedMatch = totalPlayedMatch;
        TotalWinMatch = totalWinMatch;
        TotalLostMatch = totalLostMatch;
    }
    void SetDateTimes(DateTime createdDateTime, DateTime lastOnlineDateTime) {
        CreatedDateTime = createdDateTime;
        LastOnlineDateTime = lastOnlineDateTime;
    }
    void SetVoiceChatEnabled(bool enabled) { IsVoiceChatEnabled = enabled; }
    void SetInviterUserID(std::string inviterUserID) { InviterUserID = std::move(inviterUserID); }
    void SerUnBanTime(DateTime unbanTime) { UnbanDateTime = unbanTime; }

    // The name screens show for this player: the display name, or the game's stand-in while the
    // player has chosen none (a new account), so no seat, row or title is ever blank.
    static constexpr const char* kNamelessDisplayName = "کاربر Zelmora";
    [[nodiscard]] std::string ShownName() const {
        return DisplayName && !DisplayName->empty() ? *DisplayName : std::string(kNamelessDisplayName);
    }
    [[nodiscard]] bool HasDisplayName() const { return DisplayName && !DisplayName->empty(); }

    // The record's JSON, all 22 members; used in log lines.
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] NakamaUserData ShadowCopy() const { return *this; }

    friend bool operator==(const NakamaUserData&, const NakamaUserData&) = default;
};

void to_json(nlohmann::ordered_json& json, const NakamaUserData& data);
// Reads what to_json writes; a missing member keeps the unset value. Throws ServerJsonError for
// a member of the wrong type or a date that is not ISO 8601 text.
void from_json(const nlohmann::ordered_json& json, NakamaUserData& data);

