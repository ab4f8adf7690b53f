/*
 * Connects the ad code to the login and to the desktop player through callbacks, so neither has to
 * call it directly. One login hook fetches the ad configuration, and the other logs it as JSON and
 * hands it to the ad manager. The desktop player gets a presenter that opens the placeholder
 * popup.
 */
#include "economy/AdsWiring.h"

#include <nlohmann/json.hpp>

#include "economy/AdManager.h"
#include "economy/Popup_PlaceholderAd.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/ads/DesktopAdPlayer.h"
#include "server/NakamaManager.h"

namespace {

nlohmann::ordered_json ConfigJson(const ADConfigData& config) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // A missing reward is written as null, so the key still appears in the log line.
    json["reward"] = config.reward ? nlohmann::ordered_json(*config.reward) : nlohmann::ordered_json();
    json["duration"] = config.duration;
    if (config.services) {
        auto list = nlohmann::ordered_json::array();
        for (const auto& entry : config.services->data) {
            list.push_back({{"service", entry->service}, {"Chance", entry->Chance}, {"fallback_chance", entry->fallbackChance}});
        }
        json["services"] = {{"data", list}};
    } else {
        json["services"] = nullptr;
    }
    return json;
}

}  // namespace

void InstallAdsWiring() {
    auto& fetchers = NakamaManager::Fetchers();
    fetchers.GetADConfig = [](NakamaManager& n) { return n.GetADConfig(); };
    fetchers.ResetAdDistributions = [](NakamaManager& n) {
        // Without a configuration there is nothing to log or hand over, and the ad manager keeps
        // what it had.
        if (!n.adConfigData) return;
        GlobalLogger::Log("nakamaManager.adConfigData : " + ConfigJson(*n.adConfigData).dump());
        if (auto ads = ServiceLocator::TryFind<AdManager>()) ads->ResetDistributions(*n.adConfigData);
    };
    DesktopAdPlayer::InstallPresenter([](DesktopAdPlayer::Showing showing) {
        return Popup_PlaceholderAd::Present(std::move(showing));
    });
}
