#pragma once
// The two requests to the account web service that sends and checks one-time codes. Each posts
// a JSON body and gives the reply's HTTP status (0 when no reply came); the reply's body is
// never read. Neither body (an address, a code, the shared password) reaches the log: the REST
// helper logs only the method, the address without its query and the sizes.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "framework/settings/Market.h"

// What a code request tells the service about the phone and the build.
struct EmailCodeRequester {
    std::string password;  // the shared e-mail login password
    std::string deviceId;
    ::Market market = ::Market::Bazaar;
    int32_t apkVersionCode = 0;
};

// {"email", "password", "device_id", "market", "current_bundle"}, in that order.
[[nodiscard]] std::string OtpRequestBody(const std::string& email, const EmailCodeRequester& requester);
// {"email", "otp"}: the code exactly as typed.
[[nodiscard]] std::string VerifyRequestBody(const std::string& email, const std::string& otp);

// The service's answers the dialogs act on.
namespace EmailCodeStatus {
constexpr int Sent = 200;               // code request: the code is on its way; code check: the code is right
constexpr int AlreadyRegistered = 409;  // code request: the address is taken
constexpr int NoReply = 0;
}  // namespace EmailCodeStatus

// Posts to `url` (none or empty: nothing is sent and the answer is 0).
[[nodiscard]] Task<int> SendOtpRequest(std::optional<std::string> url, std::string email, EmailCodeRequester requester);
[[nodiscard]] Task<int> VerifyEmailRequest(std::optional<std::string> url, std::string email, std::string otp);
