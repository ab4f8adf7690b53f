#pragma once
// The first network's adapter. It keeps one filled response per kind: a kind is ready while it
// holds one, and every showing, reward, close or show error uses it up and requests the next.
// Its callbacks for one rewarded showing: opened (onShown), then rewarded (onClaimReward), then
// closed. A request that fails is retried after a wait that doubles from one second up to a
// minute; after kMaxRequestAttempts failures in a row the kind gives up with one analytics event,
// and its next showing requests again.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "economy/AdHandler.h"
#include "economy/MonoBehavourHelper.h"
#include "sdk/ads/TapsellService.h"

class TapsellAdHandler final : public AdHandler, public std::enable_shared_from_this<TapsellAdHandler> {
public:
    static inline const std::string key = "wuvyxzbqoaiuyeoxvbzwqyxuovzbaiwyqxeuzvobwyaxqiuezvwoybqxauzievoxwbyqzu";
    static inline const std::map<AdType, std::string> idDictionary{
        {AdType::Gem, "0f4e8a2d6c91b7e3f5a0c248"},
        {AdType::DailyCoin, "b2c93f0d7e41a8c56d09f3e1"},
        {AdType::LuckyWheel, "d7a1e5f03b9c2846e0f7b5a9"},
    };
    static constexpr int kMaxRequestAttempts = 8;
    static constexpr double kFirstRetrySeconds = 1;
    static constexpr double kMaxRetrySeconds = 60;

    // Initialises the service and requests one ad of each kind.
    [[nodiscard]] static std::shared_ptr<TapsellAdHandler> Create(std::shared_ptr<ITapsellService> service, AdDelay delay);

    std::map<AdType, std::string> responseIdDictionary;
    Action onClaimReward;

    void ShowAd(AdType adType, Action onShown, Action onFailure, Action onClaimReward) override;
    void PrepareAd(AdType adType);
    void ProcessReward(const std::string& zoneId);

    // The wait before the next retry of a kind whose requests failed `failures` times in a row.
    [[nodiscard]] static double RetryDelaySeconds(int failures);
    [[nodiscard]] int FailedRequests(AdType adType) const;

private:
    TapsellAdHandler(std::shared_ptr<ITapsellService> service, AdDelay delay);
    void OnRequestError(AdType adType, const std::string& zoneId, const std::string& message);
    void UseUp(AdType adType);

    std::shared_ptr<ITapsellService> service;
    AdDelay delay;
    std::map<AdType, int> failedRequests;
};
