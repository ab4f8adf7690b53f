#pragma once
// The second network on the desktop: a prepared placement is loaded a frame later while the
// desktop can serve ads (DesktopAdPlayer), and showing a loaded one plays the placeholder ad; its
// close says whether it was watched to the end. Every event goes to every listener.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/ads/AdiveryService.h"

class DesktopAdivery final : public IAdiveryService {
public:
    static constexpr const char* kNetwork = "Adivery";

    void Configure(const std::string& appId) override;
    void PrepareRewardedAd(const std::string& placementId) override;
    [[nodiscard]] bool IsLoaded(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    void AddListener(std::shared_ptr<AdiveryListener> listener) override;
    void RemoveListener(const std::shared_ptr<AdiveryListener>& listener) override;

private:
    void RaiseError(const std::string& placementId, const std::string& reason);
    std::shared_ptr<std::set<std::string>> loaded = std::make_shared<std::set<std::string>>();
    std::shared_ptr<std::vector<std::shared_ptr<AdiveryListener>>> listeners =
        std::make_shared<std::vector<std::shared_ptr<AdiveryListener>>>();
};
