// Whatever the server sends as the ad configuration, the reader ends in a configuration or a
// ServerJsonError: nothing else escapes, nothing crashes, a reward is a positive amount of coins
// or gems, and the ad service can take the weights and draw over them.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "economy/AdManager.h"
#include "framework/core/GlobalLogger.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"
#include "sdk/ads/FakeAdivery.h"
#include "sdk/ads/FakeTapsell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ADConfigData config;
    try {
        config = NakamaManager::ProcessADConfigDataJson(text);
    } catch (const ServerJsonError&) {
        return 0;
    }
    if (config.reward) {
        const bool kind = config.reward->Type == CurrencyType::Gem || config.reward->Type == CurrencyType::Coin;
        if (!kind || config.reward->Amount <= 0) std::abort();
    }
    if (config.services) {
        for (const auto& entry : config.services->data) {
            if (!entry) std::abort();
        }
    }
    static int next = 0;
    auto ads = std::make_shared<AdManager>(
        AdNetworks{std::make_shared<FakeTapsell>(), std::make_shared<FakeAdivery>(), [] { return true; }},
        [](std::optional<double>, std::function<void()>) {}, [](int min, int max) { return min + (next++ % (max - min + 1)); });
    ads->ResetDistributions(config);
    for (int i = 0; i < 4; ++i) ads->ShowAd(AdType::Gem, {});
    return 0;
}
