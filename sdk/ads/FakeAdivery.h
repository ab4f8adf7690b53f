#pragma once
// A scriptable second network for tests: it records what it is asked, says a placement is loaded
// when the test marks it so (or, with `loadOnPrepare`, once it is prepared), and raises the
// listeners' events when the test asks, to every listener registered at that moment.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/ads/AdiveryService.h"

class FakeAdivery final : public IAdiveryService {
public:
    bool loadOnPrepare = false;

    std::string configuredAppId;
    std::vector<std::string> prepared;
    std::vector<std::string> shown;
    std::set<std::string> loaded;

    void Configure(const std::string& appId) override { configuredAppId = appId; }
    void PrepareRewardedAd(const std::string& placementId) override;
    [[nodiscard]] bool IsLoaded(const std::string& placementId) const override { return loaded.count(placementId) > 0; }
    void Show(const std::string& placementId) override;
    void AddListener(std::shared_ptr<AdiveryListener> listener) override;
    void RemoveListener(const std::shared_ptr<AdiveryListener>& listener) override;

    [[nodiscard]] size_t ListenerCount() const { return listeners.size(); }
    void RaiseLoaded(const std::string& placementId) const;
    void RaiseClosed(const std::string& placementId, bool rewarded) const;
    void RaiseError(const std::string& placementId, const std::string& reason) const;

private:
    std::vector<std::shared_ptr<AdiveryListener>> listeners;
};
