// NakamaManager's game configuration: the server's clock, the configuration the operators
// change without a new build, and the bulk fetch of every feature's data after the login.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "server/BackendRPCId.h"
#include "server/DeploymentSettings.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;
using Weak = std::weak_ptr<NakamaManager>;

// Numbers and flags: a missing key gives the default, a present one must convert (null does
// not), so a broken configuration is noticed rather than read as "off".
int32_t ConfigInt(const json& reply, const char* key, int32_t fallback) {
    if (reply.contains(key) && reply.at(key).is_null()) throw ServerJsonError(std::string(key) + " is null");
    return ServerJson::ReadInt32(reply, key, fallback);
}

bool ConfigBool(const json& reply, const char* key, bool fallback) {
    if (reply.contains(key) && reply.at(key).is_null()) throw ServerJsonError(std::string(key) + " is null");
    return ServerJson::ReadBool(reply, key, fallback);
}

// Texts: missing or null gives the default.
std::string ConfigText(const json& reply, const char* key, std::string fallback) {
    return ServerJson::ReadString(reply, key, std::move(fallback));
}

OfflineGameBotIntelligenceData ConfigBots(const json& reply, const char* key) {
    if (ServerJson::IsAbsent(reply, key)) return OfflineGameBotIntelligenceData::CreateDefault();
    const json& value = reply.at(key);
    if (!value.is_object()) throw ServerJsonError(std::string(key) + " is not an object");
    return value.get<OfflineGameBotIntelligenceData>();
}

// Reads the reply into the facade key by key, in the table's order: a key that fails leaves
// the ones before it read and the ones after it as they were.
void ReadGameConfig(NakamaManager& self, const json& reply) {
    const auto& defaults = DeploymentSettings::Shared();
    self.AlertMessage = ConfigText(reply, "alert_message", "");
    self.LastBundleVersion = ConfigInt(reply, "last_bundle_version", 0);
    self.MinimumSupportedBundleVersion = ConfigInt(reply, "minimum_supported_bundle_version", 0);
    self.DeepLinkBaseUrl = ConfigText(reply, "deeplink_base_url", defaults.deepLinkBaseUrl);
    self.InstagramUrl = ConfigText(reply, "instagram_url", "");
    self.VarsiLinkUrl = ConfigText(reply, "varsi_link", defaults.varsiLinkUrl);
    self.PirnLinkUrl = ConfigText(reply, "pirn_link", defaults.pirnLinkUrl);
    self.IsProgressionActive = ConfigBool(reply, "is_progression_active", false);
    self.IsPingActive = ConfigBool(reply, "is_ping_active", false);
    self.BotIntelligenceData = ConfigBots(reply, "offline_game_bot_intelligence_data");
    self.VorlaneMarketVerificationURL =
        ConfigText(reply, "vorlane_market_verification_url", defaults.marketVerificationUrl);
    self.UseVorlaneMarketVerification = ConfigBool(reply, "use_vorlane_market_verification", true);
    self.SupportURL = ConfigText(reply, "support_url", defaults.supportUrl);
    const bool bazaarUsesWebPayment = ConfigBool(reply, "bazaar_use_zarinpal", false);
    const bool myketUsesWebPayment = ConfigBool(reply, "myket_use_zarinpal", false);

    // Only the two store markets have billing to fall back from; once set it stays set.
    const auto configuration = self.gameConfigurationManager();
    if (!configuration) return;
    if ((configuration->Market == Market::Bazaar && bazaarUsesWebPayment) ||
        (configuration->Market == Market::Myket && myketUsesWebPayment)) {
        self.IAPFallback = true;
    }
}

// Runs one hooked step on the facade while it exists; false once it is gone (the fetch then
// stops without touching it). A hook that is not installed is skipped.
template <typename Hook, typename... Args>
auto Start(const Weak& weak, const Hook& hook, Args... args) -> std::optional<decltype(hook(std::declval<NakamaManager&>(), args...))> {
    auto self = weak.lock();
    if (!self || !hook) return std::nullopt;
    return hook(*self, args...);
}

Task<bool> RunStep(Weak weak, NakamaManager::FetchHooks::Step hook) {
    if (weak.expired()) co_return false;
    auto running = Start(weak, hook);
    if (running) co_await std::move(*running);
    co_return !weak.expired();
}

// Steps whose results the fetch does not read, one after the other. (Every task here is named
// before it is awaited: g++ 12 destroys a temporary made inside a co_await expression twice.)
Task<bool> RunSteps(Weak weak, std::vector<NakamaManager::FetchHooks::Step> steps) {
    for (auto& step : steps) {
        auto running = RunStep(weak, std::move(step));
        if (!co_await std::move(running)) co_return false;
    }
    co_return true;
}

void LogCache(const char* name, const json& value) { GlobalLogger::Log(std::string(name) + " : " + value.dump()); }

void LogArenasAndLevels(const Weak& weak) {
    auto self = weak.lock();
    if (!self) return;
    json arenas = json::array();
    for (const auto& [name, arena] : self->arenaItemDictionary) arenas.push_back(name);
    LogCache("arenaItemDictionary", arenas);
    json levels = json::object();
    for (const auto& [level, xp] : self->levelXPDictionary) levels[std::to_string(level)] = {xp.first, xp.second};
    LogCache("levelXPDictionary", levels);
}

// The referral checks (the progression reward only after a successful check of the invited
// players) and the pending referral-reward notices.
Task<bool> RunReferralSteps(Weak weak, NakamaManager::FetchHooks hooks) {
    if (auto checking = Start(weak, hooks.ReferralCheckInvitedPlayers)) {
        const StatusTriple invited = co_await std::move(*checking);
        if (weak.expired()) co_return false;
        if (invited.success) {
            if (auto rewarding = Start(weak, hooks.ReferralCheckProgressionReward)) {
                (void)co_await std::move(*rewarding);
                if (weak.expired()) co_return false;
            }
        }
    }
    if (auto listing = Start(weak, hooks.GetAllNotificationsByCode, NakamaManager::kReferralRewardsNotificationCode,
                             int32_t{100})) {
        std::vector<Notification> notices = co_await std::move(*listing);
        auto self = weak.lock();
        if (!self) co_return false;
        self->referralClaimableRewardsNotifications = std::move(notices);
        LogCache("referralClaimableRewardsNotifications",
                 json(static_cast<int64_t>(self->referralClaimableRewardsNotifications.size())));
    }
    co_return true;
}

Task<void> FetchServerDataCore(Weak weak) {
    // Copied once: a section installed mid-fetch does not change this fetch's order.
    const NakamaManager::FetchHooks hooks = NakamaManager::Fetchers();

    auto ads = RunStep(weak, hooks.GetADConfig);
    if (!co_await std::move(ads)) co_return;
    if (auto self = weak.lock(); self && hooks.ResetAdDistributions) hooks.ResetAdDistributions(*self);

    auto catalogues = RunSteps(weak, {hooks.GetArenaTypeItems, hooks.GetLevelXP, hooks.GetInventoryItems,
                                      hooks.GetGroupConfig, hooks.GetReferralRewardsConfigListItems});
    if (!co_await std::move(catalogues)) co_return;
    LogArenasAndLevels(weak);

    auto referral = RunReferralSteps(weak, hooks);
    if (!co_await std::move(referral)) co_return;

    auto rewards = RunSteps(weak, {hooks.GetLuckyWheelConfig, hooks.GetDailyLoginRewardConfig,
                                   hooks.GetVideoTutorialRewardConfig, hooks.GetProgressionConfig});
    if (!co_await std::move(rewards)) co_return;
    if (auto checking = Start(weak, hooks.ProgressionCheck)) {
        (void)co_await std::move(*checking);
        if (weak.expired()) co_return;
    }
    auto state = RunStep(weak, hooks.GetPlayerProgressionState);
    if (!co_await std::move(state)) co_return;
    if (auto unclaimed = Start(weak, hooks.IsThereAnyUnClaimedProgressionReward)) {
        GlobalLogger::Log("IsThereAnyUnClaimedProgressionReward : " + std::string(unclaimed->first ? "True" : "False") +
                          " " + unclaimed->second.value_or(""));
    }

    auto rest = RunSteps(weak, {hooks.GetEmailVerificationDataConfig, hooks.GetMmrDataConfig,
                                hooks.GetDeveloperAnnouncementData, hooks.GetCashRewardQuestsConfig,
                                hooks.GetCashRewardChestConfig, hooks.GetPhoneNumberRequests});
    (void)co_await std::move(rest);
}

}  // namespace

Task<std::pair<int64_t, DateTime>> NakamaManager::GetServerTime() {
    const Weak weak = weak_from_this();
    auto calling = CallRpc(BackendRPCId::RPCIdTimeUnix, std::nullopt);
    const json reply = co_await std::move(calling);
    const int64_t time = ServerJson::ReadInt64(reply, "time", 0);
    // No time from the server is not an error: the phone's clock stands in, with 0 stored.
    std::pair<int64_t, DateTime> result =
        time != 0 ? std::pair{time, DateTime::FromUnixMilliseconds(time).ToLocalTime()}
                  : std::pair{int64_t{0}, DateTime::UtcNow().ToLocalTime()};
    if (auto self = weak.lock()) self->ServerTime = result;
    co_return result;
}

Task<void> NakamaManager::GetGameConfig() {
    const Weak weak = weak_from_this();
    auto calling = CallRpc(BackendRPCId::RPCIdGetGameConfig, std::nullopt);
    const json reply = co_await std::move(calling);
    auto self = weak.lock();
    if (!self) co_return;
    try {
        ReadGameConfig(*self, reply);
    } catch (const ServerJsonError& e) {
        GlobalLogger::LogError(BackendRPCId::RPCIdGetGameConfig + ": " + e.what());
        throw NakamaException(NakamaError::Decode(BackendRPCId::RPCIdGetGameConfig + ": " + e.what()));
    } catch (const json::exception& e) {
        GlobalLogger::LogError(BackendRPCId::RPCIdGetGameConfig + ": " + e.what());
        throw NakamaException(NakamaError::Decode(BackendRPCId::RPCIdGetGameConfig + ": " + e.what()));
    }
}

Task<void> NakamaManager::FetchServerData() { return FetchServerDataCore(weak_from_this()); }

NakamaManager::FetchHooks& NakamaManager::Fetchers() {
    static FetchHooks hooks = FetchHooks::Placeholders();
    return hooks;
}
