#pragma once
// The two records of a server-relayed notification body: who sends to whom, and the notification
// the server stores for the receiver. "send_party_invite" and "send_custom_notification" take a
// feature record that carries both under these member names; keys are the member names.
#include <cstdint>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

struct NakamaRPCSenderReceiverPayload {
    std::string senderUserId;
    std::string receiverUserId;

    NakamaRPCSenderReceiverPayload() = default;
    NakamaRPCSenderReceiverPayload(std::string sender, std::string receiver)
        : senderUserId(std::move(sender)), receiverUserId(std::move(receiver)) {}
};

struct NakamaRPCNotificationPayload {
    std::string subject;  // the feature record's name, e.g. "PartyInvitationPayload"
    std::string content;  // JSON text the receiver parses
    int32_t code = 0;     // a NakamaNotificationCode value
    bool persistent = false;

    NakamaRPCNotificationPayload() = default;
    NakamaRPCNotificationPayload(std::string subject, std::string content, int32_t code, bool persistent)
        : subject(std::move(subject)), content(std::move(content)), code(code), persistent(persistent) {}
};

void to_json(nlohmann::ordered_json& json, const NakamaRPCSenderReceiverPayload& payload);
void from_json(const nlohmann::ordered_json& json, NakamaRPCSenderReceiverPayload& payload);
void to_json(nlohmann::ordered_json& json, const NakamaRPCNotificationPayload& payload);
void from_json(const nlohmann::ordered_json& json, NakamaRPCNotificationPayload& payload);
