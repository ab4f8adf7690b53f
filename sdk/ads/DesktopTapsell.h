#pragma once
// The first network on the desktop: a request is filled a frame later while the desktop can serve
// ads (DesktopAdPlayer), and a showing plays the placeholder ad, rewarded when watched to the end.
#include <cstdint>
#include <map>
#include <string>

#include "sdk/ads/TapsellService.h"

class DesktopTapsell final : public ITapsellService {
public:
    static constexpr const char* kNetwork = "Tapsell";

    void Initialize(const std::string& key, Action onSuccess, MessageAction onFailure) override;
    void RequestRewardedVideoAd(const std::string& zoneId, std::function<void(const std::string&)> onResponse,
                                std::function<void(const std::string&, const std::string&)> onError) override;
    void ShowRewardedVideoAd(const std::string& responseId, Action onOpened,
                             std::function<void(const std::string&)> onRewarded, Action onClosed,
                             MessageAction onShowError) override;

private:
    std::map<std::string, std::string> zoneOfResponse;  // filled, not yet shown
    uint64_t nextResponse = 1;
};
