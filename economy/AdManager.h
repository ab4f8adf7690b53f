#pragma once
// The one service that shows rewarded video ads. It keeps the two networks' adapters, picks one
// by a weighted draw over `distributions` (points out of 100; a draw above their sum shows
// nothing), and when the picked network cannot show an ad tries the untried entries of the
// fallback list one frame later, each at most once per attempt. The caller's reward action runs
// only when the viewer earns the reward; nothing is reported when no ad is shown. Until the
// server's configuration arrives the two networks share the draw half and half.
#include <memory>
#include <vector>

#include "economy/ADConfigData.h"
#include "economy/AdDistributionData.h"
#include "economy/AdHandler.h"
#include "economy/AdiveryAdHandler.h"
#include "economy/MonoBehavourHelper.h"
#include "economy/TapsellAdHandler.h"
#include "framework/core/IService.h"
#include "sdk/ads/AdNetworks.h"

class AdManager : public IService, public std::enable_shared_from_this<AdManager> {
public:
    using Entries = std::vector<std::shared_ptr<AdDistributionData>>;
    static constexpr const char* kNoAdIsReady = "NO AD IS READY!";

    // The shared networks, the scene helper's frame delay and a uniform random draw.
    AdManager();
    AdManager(AdNetworks networks, AdDelay delay, AdRandom random);

    Entries distributions;
    Entries distributionFallbacks;
    Entries unusedFallbacks;
    std::shared_ptr<TapsellAdHandler> tapsellAdHandler;
    std::shared_ptr<AdiveryAdHandler> adiveryAdHandler;
    AdHandler::Action onClaimReward;

    // The configuration's weights; one without a list keeps the current ones.
    void ResetDistributions(const ADConfigData& config);
    void ShowAd(AdType adType, AdHandler::Action onClaimReward);
    void UseAdFallback(AdType adType);

private:
    // The entry picked by walking `entries` with a running sum, or null.
    [[nodiscard]] static std::shared_ptr<AdDistributionData> Pick(const Entries& entries, int draw);
    // Shows through the entry's network; false when the entry names none.
    bool ShowOn(const std::shared_ptr<AdDistributionData>& entry, AdType adType);
    void OnSuccess();
    void OnFailure(const std::shared_ptr<AdDistributionData>& entry, AdType adType);
    void SetLists(const Entries& data);

    AdDelay delay;
    AdRandom random;
};
