#pragma once
// The second network's adapter. A kind is ready when the service says its placement is loaded.
// Its callbacks for one rewarded showing: the reward action first, then onShown when the ad
// closes. Each showing arms two one-shot flags, so it pays at most one reward and handles at most
// one cancellation however often the service reports the close. Ads are requested only while the
// device can reach the network.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "economy/AdHandler.h"
#include "sdk/ads/AdiveryService.h"

class AdiveryAdHandler final : public AdHandler, public std::enable_shared_from_this<AdiveryAdHandler> {
public:
    static inline const std::string APP_ID = "8a2f4e6c-71b0-4c39-a5d8-2e9b0f7c1a63";
    static inline const std::map<AdType, std::string> IdDictionary{
        {AdType::Gem, "c4068d1e-5a9f-4e27-8b03-d1f6e2a95c70"},
        {AdType::DailyCoin, "e19b7c42-0d5f-4a86-b27c-93f1a5e06d4c"},
        {AdType::LuckyWheel, "5d7e1f90-8c4a-4b2e-9f31-6a0d2c84e7b5"},
    };

    // Configures the service and prepares one ad of each kind.
    [[nodiscard]] static std::shared_ptr<AdiveryAdHandler> Create(std::shared_ptr<IAdiveryService> service,
                                                                  std::function<bool()> reachable);

    std::shared_ptr<AdiveryListener> listener;
    bool canProcessRewards = false;
    bool canProcessCancel = false;
    Action onSuccess;
    Action onFailure;
    Action onClaimReward;

    void ShowAd(AdType adType, Action onShown, Action onFailure, Action onClaimReward) override;
    void PrepareAd(AdType adType);
    void ProcessReward(const std::string& placementId);
    void ProccessCancelAd(const std::string& placementId);
    void RegisterListener();
    void OnRewardedLoaded(const std::string& placementId);
    void OnRewardedClosed(const std::string& placementId, bool rewarded);
    void OnError(const std::string& placementId, const std::string& reason);

private:
    AdiveryAdHandler(std::shared_ptr<IAdiveryService> service, std::function<bool()> reachable);
    void RequestEvents();

    std::shared_ptr<IAdiveryService> service;
    std::function<bool()> reachable;
};
