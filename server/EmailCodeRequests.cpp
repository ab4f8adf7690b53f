/*
 * Builds the compact JSON for the code request and the code check and sends both through one
 * shared coroutine. An address refused here and a reply that never came give the caller the same
 * 0, so there is one failure value to test. Nothing is kept between calls.
 */
#include "server/EmailCodeRequests.h"

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "framework/network/RequestHandler.h"
#include "server/TransportPolicy.h"

namespace {

// 201 is accepted only in the sense of the REST helper (the reply is filed as a result); the
// status itself goes back to the caller either way.
const std::vector<int> kAccepted{200, 201};

Task<int> Post(std::optional<std::string> url, std::string body, const char* what) {
    if (!url || url->empty()) {
        GlobalLogger::LogWarning(std::string("EmailCodeRequests: no address for the ") + what);
        co_return EmailCodeStatus::NoReply;
    }
    // Checked before the body is handed over, so a refused address is never sent the password or
    // the code.
    if (!TransportPolicy::AllowsAddress(*url, "account service")) co_return EmailCodeStatus::NoReply;
    auto result = co_await RequestHandler::PostRest(std::move(*url), std::move(body), kAccepted);
    co_return result.StatusCode;
}

}  // namespace

std::string OtpRequestBody(const std::string& email, const EmailCodeRequester& requester) {
    // The ordered variant writes the keys as inserted; plain nlohmann::json would sort them and
    // put current_bundle first.
    nlohmann::ordered_json body;
    body["email"] = email;
    body["password"] = requester.password;
    body["device_id"] = requester.deviceId;
    body["market"] = static_cast<int32_t>(requester.market);
    body["current_bundle"] = requester.apkVersionCode;
    // Invalid UTF-8 in a typed address becomes U+FFFD here; the library's default handler would
    // throw instead.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string VerifyRequestBody(const std::string& email, const std::string& otp) {
    nlohmann::ordered_json body;
    body["email"] = email;
    body["otp"] = otp;
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Task<int> SendOtpRequest(std::optional<std::string> url, std::string email, EmailCodeRequester requester) {
    return Post(std::move(url), OtpRequestBody(email, requester), "code request");
}

Task<int> VerifyEmailRequest(std::optional<std::string> url, std::string email, std::string otp) {
    return Post(std::move(url), VerifyRequestBody(email, otp), "code check");
}
