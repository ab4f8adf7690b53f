/*
 * Checks a party message step by step and returns the first reason to refuse it. The order
 * matters: party, op code and sender are settled first, because the later checks on leadership and
 * payload rely on a known code and a sender who is a member.
 */
#include "party/PartyMessageCheck.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "party/PartyOpCodes.h"

namespace {

using json = nlohmann::json;

// Codes that only the party's leader may send; any other code passes this test for every member.
bool LeaderOnly(PartyOpCodes code) {
    switch (code) {
        case PartyOpCodes::StartPartyMatchMaker:
        case PartyOpCodes::ReadyStatusAlert:
        case PartyOpCodes::PartyLeaderLeftMatchmaking:
        case PartyOpCodes::LeaderKickedMember:
        case PartyOpCodes::CreatedFullMatch:
            return true;
        default:
            return false;
    }
}

// The codes whose payload names the sender itself.
bool NamesSender(PartyOpCodes code) {
    return code == PartyOpCodes::ReadyStatus || code == PartyOpCodes::NotReadyStatus ||
           code == PartyOpCodes::PartyMemberLeftMatchmaking;
}

}  // namespace

std::string PartyMessageRefusal(const Party& party, const PartyData& data) {
    if (data.partyId != party.partyId) return "it is for another party";
    // Comes before the cast below, so the cast yields a known code.
    if (!IsPartyOpCode(data.opCode)) return "its op code " + std::to_string(data.opCode) + " is unknown";
    if (!data.presence) return "it names no sender";
    const UserPresence& sender = *data.presence;
    const bool member = std::any_of(party.presences.begin(), party.presences.end(),
                                    [&](const UserPresence& p) { return p.userId == sender.userId; });
    if (!member) return "its sender " + sender.userId + " is not in the party";
    const auto code = static_cast<PartyOpCodes>(data.opCode);
    if (LeaderOnly(code) && sender.userId != party.leader.userId) {
        return "its sender " + sender.userId + " does not lead the party";
    }
    // Parsing with exceptions off turns malformed text into a discarded value that is neither
    // string nor object, so the checks below refuse it where they need a payload. Codes without a
    // payload check are accepted whatever they carry.
    const json payload = json::parse(data.data, nullptr, false);
    if (NamesSender(code) && (!payload.is_string() || payload.get<std::string>() != sender.userId)) {
        return "it claims another sender than " + sender.userId;
    }
    if (code == PartyOpCodes::SendMessage) {
        // The key is tested before it is read because operator[] on a const json has undefined
        // behaviour for a missing key.
        if (!payload.is_object() || !payload.contains("userId") || !payload["userId"].is_string() ||
            payload["userId"].get<std::string>() != sender.userId) {
            return "its chat line claims another sender than " + sender.userId;
        }
        // A missing msg is accepted; one that is present must be a string.
        if (payload.contains("msg") && !payload["msg"].is_string()) return "its chat line is no text";
    }
    if ((code == PartyOpCodes::LeaderKickedMember || code == PartyOpCodes::CreatedFullMatch) &&
        (!payload.is_string() || payload.get<std::string>().empty())) {
        return "it carries no id";
    }
    return {};
}
