#pragma once
// One member of the current party as the client keeps it: the lobby sets the ready mark and the
// slot, the facade the profile.
#include <cstdint>
#include <string>
#include <utility>

#include "server/NakamaUserData.h"

struct PartyPlayer {
    std::string UserId;
    bool Ready = false;
    int32_t Index = 0;  // the member's slot in the lobby; the lobby assigns it
    ::NakamaUserData NakamaUserData;

    PartyPlayer() = default;
    PartyPlayer(std::string userId, bool ready) : UserId(std::move(userId)), Ready(ready) {}
};
