#pragma once
// A scriptable first network for tests. Requests are filled with response ids "r1", "r2", ... or
// refused with `requestError`; answers come at once or, with `answerLater`, when the test runs
// RunPending. A showing keeps its four callbacks, which the test then raises in any order and
// as often as it likes (a double close included).
#include <functional>
#include <string>
#include <vector>

#include "sdk/ads/TapsellService.h"

class FakeTapsell final : public ITapsellService {
public:
    bool fillRequests = true;
    std::string requestError = "no fill";
    bool answerLater = false;

    std::string initializedKey;
    std::vector<std::string> requestedZones;
    std::vector<std::string> shownResponses;

    struct Showing {
        Action onOpened;
        std::function<void(const std::string&)> onRewarded;
        Action onClosed;
        MessageAction onShowError;
    };
    Showing current;

    void Initialize(const std::string& key, Action onSuccess, MessageAction onFailure) override;
    void RequestRewardedVideoAd(const std::string& zoneId, std::function<void(const std::string&)> onResponse,
                                std::function<void(const std::string&, const std::string&)> onError) override;
    void ShowRewardedVideoAd(const std::string& responseId, Action onOpened,
                             std::function<void(const std::string&)> onRewarded, Action onClosed,
                             MessageAction onShowError) override;

    // Runs the answers held back by answerLater, in order (and those they queue, next time).
    void RunPending();
    void Open() const;
    void Reward(const std::string& zoneId) const;
    void Close() const;
    void ShowError(const std::string& message) const;

private:
    void Answer(std::function<void()> work);
    std::vector<std::function<void()>> pending;
    int nextResponse = 1;
};
