/*
 * Turns a party invitation into the body of a notification request and back. The constructor
 * serializes the invitation into a string inside the notification part, and ToJsonPayload wraps
 * that with the sender and receiver ids, so the invitation travels as JSON text within JSON.
 */
#include "party/PartyInvitationPayload.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "server/ServerJson.h"

using json = nlohmann::ordered_json;

void to_json(json& out, const PartyInviteData& data) {
    out = json::object();
    out["targetUserId"] = data.targetUserId;
    out["partyId"] = data.partyId;
    out["ArenaName"] = data.ArenaName;
    out["selfNakamaUserData"] = data.selfNakamaUserData;
}

void from_json(const json& in, PartyInviteData& data) {
    if (!in.is_object()) throw ServerJsonError("the party invitation is not a JSON object");
    data.targetUserId = ServerJson::ReadString(in, "targetUserId", "");
    data.partyId = ServerJson::ReadString(in, "partyId", "");
    data.ArenaName = ServerJson::ReadString(in, "ArenaName", "");
    // Missing strings become empty, but a missing sender leaves the field as it was.
    if (!ServerJson::IsAbsent(in, "selfNakamaUserData")) {
        data.selfNakamaUserData = in.at("selfNakamaUserData").get<NakamaUserData>();
    }
}

PartyInvitationPayload::PartyInvitationPayload(PartyInviteData data) : partyInviteData(std::move(data)) {
    // Reads the member, since the parameter has already been moved from. A sender without an id is
    // sent as an empty string.
    nakamaRPCSenderReceiverPayload = NakamaRPCSenderReceiverPayload(
        partyInviteData.selfNakamaUserData.UserID.value_or(std::string()), partyInviteData.targetUserId);
    // Written, read back and written again indented: readers parse it, its layout means nothing.
    const json content = json::parse(json(partyInviteData).dump());
    nakamaRPCNotificationPayload =
        NakamaRPCNotificationPayload("PartyInvitationPayload", content.dump(2), kPartyInvitationCode, true);
}

std::string PartyInvitationPayload::ToJsonPayload() const {
    json body = json::object();
    body["nakamaRPCSenderReceiverPayload"] = nakamaRPCSenderReceiverPayload;
    body["nakamaRPCNotificationPayload"] = nakamaRPCNotificationPayload;
    return body.dump();
}
