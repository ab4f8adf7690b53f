#pragma once
// The two ad networks' client libraries the game talks to. One set is shared by the process: the
// desktop stand-ins unless a test installed fakes before the ad service was built.
#include <functional>
#include <memory>

#include "sdk/ads/AdiveryService.h"
#include "sdk/ads/TapsellService.h"

struct AdNetworks {
    std::shared_ptr<ITapsellService> tapsell;
    std::shared_ptr<IAdiveryService> adivery;
    // Whether the device can reach the networks now.
    std::function<bool()> reachable;

    [[nodiscard]] static AdNetworks& Shared();
    static void Install(AdNetworks networks);
    static void ResetShared();
    [[nodiscard]] static AdNetworks Desktop();
};
