#pragma once
// JSON texts of the party records for the log: the party as the server sent it and the
// client's member table.
#include <string>

#include <nlohmann/json.hpp>

#include "framework/extensions/OrderedDictionary.h"
#include "party/PartyPlayer.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

namespace PartyJson {

[[nodiscard]] nlohmann::ordered_json Presence(const UserPresence& presence);
[[nodiscard]] nlohmann::ordered_json PartyObject(const Party& party);
[[nodiscard]] nlohmann::ordered_json Players(const OrderedDictionary<std::string, PartyPlayer>& players);

}  // namespace PartyJson
