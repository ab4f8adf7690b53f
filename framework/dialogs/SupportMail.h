#pragma once
// The support mail of the settings dialog: a block of device and account facts put into the
// body of the game configuration's mail link, so that a player's message arrives with what
// support needs to find the account.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SupportMailFacts {
    std::string deviceModel;
    std::string operatingSystem;
    int32_t versionCode = 0;
    std::string deviceId;
    std::string userId;
    std::string username;
    std::string displayName;
    std::string market;  // the market's member name
    int32_t level = 0;
};

// The facts, one per line between two rules of 61 hyphens, and ten empty lines for the player.
[[nodiscard]] std::string SupportMailText(const SupportMailFacts& facts);
// The template with every "{0}" replaced by the percent-encoded text (a space is "%20") of the facts, or by nothing when
// there are none (the profile could not be read).
[[nodiscard]] std::string SupportMailLink(std::string_view mailTemplate, const std::optional<SupportMailFacts>& facts);
