#pragma once
// The e-mail configuration the game server gives at login: where the account web service takes
// code requests and code checks, and the reward that binding an address is worth.
#include <optional>
#include <string>
#include <string_view>

#include "server/VirtualCurrency.h"

namespace PemtarNakama::Models {

struct EmailVerificationData {
    std::optional<std::string> EmailOtpRequestUrl;           // "email_otp_request_url"
    std::optional<std::string> EmailVerificationRequestUrl;  // "email_verification_request_url"
    // "verification_reward"; none when the reply leaves it out or sends null: no reward to show.
    std::optional<VirtualCurrency> VerificationReward;
};

}  // namespace PemtarNakama::Models

using PemtarNakama::Models::EmailVerificationData;

// The record of a reply text; the built-in default (both paths under `serviceBaseUrl`, a reward
// of 1000 coins) when the text is empty or the JSON literal null. A text that is not JSON, or a
// member of the wrong type, throws std::runtime_error; a missing member stays none.
[[nodiscard]] EmailVerificationData EmailVerificationDataConfigJson(std::string_view jsonConfig,
                                                                    const std::string& serviceBaseUrl);
[[nodiscard]] EmailVerificationData DefaultEmailVerificationData(const std::string& serviceBaseUrl);
