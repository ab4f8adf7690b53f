/*
 * Turns party records into JSON for logging: PartyObject builds on Presence for each user, and
 * Players handles the member table. The ordered json type keeps keys in the order written here.
 */
#include "party/PartyJson.h"

namespace PartyJson {

using json = nlohmann::ordered_json;

json Presence(const UserPresence& presence) {
    return json{{"user_id", presence.userId}, {"session_id", presence.sessionId}, {"username", presence.username}};
}

json PartyObject(const Party& party) {
    // Made an array explicitly so that a party with no presences prints [] and not null.
    json presences = json::array();
    for (const auto& p : party.presences) presences.push_back(Presence(p));
    return json{{"party_id", party.partyId}, {"open", party.open},   {"max_size", party.maxSize},
                {"self", Presence(party.self)},  {"leader", Presence(party.leader)}, {"presences", presences}};
}

json Players(const OrderedDictionary<std::string, PartyPlayer>& players) {
    // Starts as an object for the same reason: an empty table prints {}. Each entry is keyed by
    // the table's own id.
    json out = json::object();
    for (const auto& [id, player] : players) {
        out[id] = json{{"UserId", player.UserId},
                       {"Ready", player.Ready},
                       {"Index", player.Index},
                       {"NakamaUserData", player.NakamaUserData}};
    }
    return out;
}

}  // namespace PartyJson
