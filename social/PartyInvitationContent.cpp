/*
 * Turns a notification's content into a party invitation in two stages, the JSON parse and then
 * the conversion, and a failure at either ends in a warning and an empty optional.
 */
#include "social/PartyInvitationContent.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"

std::optional<PartyInviteData> ReadPartyInvitation(const std::string& notificationId, const std::string& content) {
    // The false argument makes a syntax error come back as a discarded value instead of an
    // exception.
    const auto parsed = nlohmann::ordered_json::parse(content, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        GlobalLogger::LogWarning("party invitation " + notificationId + ": its content is no JSON object");
        return std::nullopt;
    }
    try {
        return parsed.get<PartyInviteData>();
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning("party invitation " + notificationId + ": its content is no invitation: " + e.what());
        return std::nullopt;
    }
}
