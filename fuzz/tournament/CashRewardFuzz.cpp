// Whatever the server sends as the tournament's quest configuration, chest configuration,
// phone-number requests, player state or phone answer, the readers end in a value or an error
// value: nothing escapes and nothing crashes. A state read from an object reads the same from a
// text holding it, and a read phone answer succeeds exactly with code 200.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "tournament/CashRewardJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)ReadCashRewardQuestsConfig(text);
    (void)ReadCashRewardChestConfig(text);
    (void)ReadPhoneNumberRequests(text);
    const auto reply = nlohmann::ordered_json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;
    const auto state = ReadPlayerCashRewardReply(reply);
    if (state.ok() && state.value.success && reply.is_object() && reply["message"].is_object()) {
        auto asText = reply;
        asText["message"] = reply["message"].dump();
        const auto again = ReadPlayerCashRewardReply(asText);
        if (!again.ok() || again.value != state.value) std::abort();
    }
    const auto phone = ReadPhoneNumberRegistration(reply);
    if (phone.ok() && phone.value.first != (phone.value.second == 200)) std::abort();
    return 0;
}
