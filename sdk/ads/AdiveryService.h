#pragma once
// The second rewarded-video network's client library as the game uses it: configure with the
// application id, prepare and show a placement, ask whether its ad is loaded, and listeners that
// hear its three events. The library raises them on the main loop, at once or later.
#include <functional>
#include <memory>
#include <string>

struct AdiveryListener {
    std::function<void(const std::string& placementId, const std::string& reason)> OnError;
    std::function<void(const std::string& placementId)> OnRewardedAdLoaded;
    std::function<void(const std::string& placementId, bool isRewarded)> OnRewardedAdClosed;
};

class IAdiveryService {
public:
    virtual ~IAdiveryService() = default;
    virtual void Configure(const std::string& appId) = 0;
    virtual void PrepareRewardedAd(const std::string& placementId) = 0;
    [[nodiscard]] virtual bool IsLoaded(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
    virtual void AddListener(std::shared_ptr<AdiveryListener> listener) = 0;
    virtual void RemoveListener(const std::shared_ptr<AdiveryListener>& listener) = 0;
};
