/*
 * Turns the server's e-mail configuration reply into a record, or builds the default one. The
 * parser picks between the two, then reads each member through small typed readers that treat a
 * missing key and an explicit null alike. The record is filled locally and returned at the end, so
 * a throw hands back nothing partial.
 */
#include "server/EmailVerificationData.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

std::optional<std::string> OptionalText(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) throw std::runtime_error(std::string("EmailVerificationData: ") + key + " is not a text");
    return it->get<std::string>();
}

int32_t Whole(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return 0;
    // Only JSON integers pass: 1000.0 and "1000" both throw.
    if (!it->is_number_integer()) throw std::runtime_error(std::string("EmailVerificationData: ") + key + " is not a number");
    const auto value = it->get<int64_t>();
    // Checked before the narrowing cast, which would turn 3000000000 into -1294967296.
    if (value < INT32_MIN || value > INT32_MAX) throw std::runtime_error(std::string("EmailVerificationData: ") + key + " is out of range");
    return static_cast<int32_t>(value);
}

std::optional<VirtualCurrency> Reward(const json& object) {
    auto it = object.find("verification_reward");
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_object()) throw std::runtime_error("EmailVerificationData: verification_reward is not an object");
    VirtualCurrency reward;
    // Whole reads null as 0, so the null test here keeps VirtualCurrency's own default type
    // instead of forcing type 0.
    if (it->contains("type") && !(*it)["type"].is_null()) reward.Type = static_cast<CurrencyType>(Whole(*it, "type"));
    reward.Amount = Whole(*it, "amount");
    reward.Name = OptionalText(*it, "name").value_or("");
    return reward;
}

}  // namespace

EmailVerificationData DefaultEmailVerificationData(const std::string& serviceBaseUrl) {
    EmailVerificationData data;
    // The path brings its own slash, so the base must not end with one.
    data.EmailOtpRequestUrl = serviceBaseUrl + "/api/player/signup/email/";
    data.EmailVerificationRequestUrl = serviceBaseUrl + "/api/player/signup/email/verify/?verify_only=true";
    data.VerificationReward = VirtualCurrency(CurrencyType::Coin, 1000);
    return data;
}

EmailVerificationData EmailVerificationDataConfigJson(std::string_view jsonConfig, const std::string& serviceBaseUrl) {
    // json::parse throws on empty text, so this case has to be answered first.
    if (jsonConfig.empty()) return DefaultEmailVerificationData(serviceBaseUrl);
    json parsed;
    try {
        parsed = json::parse(jsonConfig);
    } catch (const json::exception& e) {  // bad syntax, or a number too large for a double
        // The library's exceptions do not derive from std::runtime_error; rethrowing gives callers
        // one type to catch.
        throw std::runtime_error(std::string("EmailVerificationData: not JSON: ") + e.what());
    }
    if (parsed.is_null()) return DefaultEmailVerificationData(serviceBaseUrl);
    if (!parsed.is_object()) throw std::runtime_error("EmailVerificationData: the reply is not an object");
    // Defaults are not merged in: "{}" gives a record with all three members none.
    EmailVerificationData data;
    data.EmailOtpRequestUrl = OptionalText(parsed, "email_otp_request_url");
    data.EmailVerificationRequestUrl = OptionalText(parsed, "email_verification_request_url");
    data.VerificationReward = Reward(parsed);
    return data;
}
