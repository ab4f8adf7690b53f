#pragma once
// The records that NakamaManager keeps in the stored settings, apart from the facade so that
// the stored settings' accessors need only them. NakamaManager names them MatchData and Session.
#include <string>

#include "board/PlayerID.h"

// The match last joined, kept so that a dropped match can be rejoined at the next login.
struct NakamaManagerMatchData {
    bool matchAuthoritative = false;
    std::string matchId;
    std::string matchLabel;
    PlayerID playerID = PlayerID::Player_Unspecified;  // written as its number
};

// The game server's session tokens; stored encrypted.
struct NakamaManagerSession {
    std::string authToken;
    std::string refreshToken;
};
