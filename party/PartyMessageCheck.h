#pragma once
// The server relays whatever a member sends, so a member's client could claim to be someone
// else, act as the leader or send codes nobody knows. Each message from another member is held
// to what its sender is in the party before the lobby hears of it.
#include <string>

#include "sdk/nakama/NakamaRealtimeTypes.h"

// Why the message is refused, or empty when the lobby may hear it.
[[nodiscard]] std::string PartyMessageRefusal(const Party& party, const PartyData& data);
