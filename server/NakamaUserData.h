#pragma once
// A player's public profile as the account metadata gives it. The fields are those the screens
// read so far; the profile parser fills them.
#include <cstdint>
#include <string>

struct NakamaUserData {
    std::string UserID;
    std::string Username;
    std::string DisplayName;
    std::string AvatarName;
    std::string Frame;
    std::string Banner;
    std::string Logo;
    std::string Badge;
    std::string Line;
    std::string Board;
    int32_t Level = 1;
    int64_t XP = 0;
    int32_t TotalPlayedMatch = 0;
    int32_t TotalLostMatch = 0;
    std::string InviterUserID;  // empty when the player was not invited
    bool IsVoiceChatEnabled = false;
};
