// Records that come from other players, the server or files a user may have edited: the
// party's invitations and the group chat's party posts (other players write them), the game
// configuration, wallet and currency records, developer announcements, the e-mail
// configuration, the session token's claims, stored JSON values, the theme, links and PNG
// headers. Each reader ends in a value or the error its header names: nothing else escapes,
// nothing crashes, and a record that reads back is written and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/LogText.h"
#include "engine/SingleInstance.h"
#include "engine/assets/ImageSize.h"
#include "engine/assets/PngSize.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/settings/GameConfig.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/StoredJson.h"
#include "framework/ui/UiTheme.h"
#include "groups/GroupPartyInviteData.h"
#include "party/PartyInviteData.h"
#include "sdk/nakama/NakamaSession.h"
#include "server/CurrencyData.h"
#include "server/EmailVerificationData.h"
#include "server/TransportPolicy.h"
#include "server/VirtualCurrency.h"

namespace {

// Reads T from the JSON; a record that reads is written and must read back the same text.
template <typename T, typename Json>
void ReadsBack(const Json& json) {
    T value;
    try {
        value = json.template get<T>();
    } catch (const nlohmann::json::exception&) {
        return;  // a member of the wrong type
    } catch (const std::runtime_error&) {
        return;  // the readers' own error for one
    }
    nlohmann::ordered_json written = value;
    const auto again = written.template get<T>();
    nlohmann::ordered_json rewritten = again;
    if (written != rewritten) std::abort();
}

template <typename T, typename Json>
void Reads(const Json& json) {
    try {
        (void)json.template get<T>();
    } catch (const nlohmann::json::exception&) {
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)ParsePngSize(text);
    (void)ParseImageSize(text);
    (void)SingleInstance::RefusalOf(text);
    (void)LogText::Link(text);
    (void)TransportPolicy::IsLoopbackHost(text);
    (void)NakamaSession::Restore(std::string(text), std::string(text));
    (void)detail::ParseStoredJson("fuzz", text);
    Color colour;
    (void)UiTheme::ParseColour(text, colour);

    if (auto announcements = DeveloperAnnouncementRules::Parse(text)) {
        (void)DeveloperAnnouncementRules::Build(*announcements, 7);
    }
    (void)DeveloperAnnouncementRules::ParseOne(text);
    try {
        (void)EmailVerificationDataConfigJson(text, "http://127.0.0.1:7350");
    } catch (const std::runtime_error&) {
    }

    const auto ordered = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!ordered.is_discarded()) {
        ReadsBack<PartyInviteData>(ordered);
        ReadsBack<GroupPartyInviteData>(ordered);
        Reads<CurrencyData>(ordered);
        Reads<VirtualCurrency>(ordered);
    }
    const auto plain = nlohmann::json::parse(text, nullptr, false);
    if (!plain.is_discarded()) {
        Reads<GameConfig>(plain);
        Reads<UiTheme>(plain);
    }
    return 0;
}
