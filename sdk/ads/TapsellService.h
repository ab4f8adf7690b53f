#pragma once
// The first rewarded-video network's client library as the game uses it: initialise with the
// application key, request a rewarded video for a zone (answered with a response id, or an error
// with the zone id and a message), and show a response with its four callbacks. The library may
// answer at once or on a later frame, always on the main loop.
#include <functional>
#include <string>

class ITapsellService {
public:
    using Action = std::function<void()>;
    using MessageAction = std::function<void(const std::string& message)>;

    virtual ~ITapsellService() = default;
    virtual void Initialize(const std::string& key, Action onSuccess, MessageAction onFailure) = 0;
    virtual void RequestRewardedVideoAd(const std::string& zoneId,
                                        std::function<void(const std::string& responseId)> onResponse,
                                        std::function<void(const std::string& zoneId, const std::string& message)> onError) = 0;
    // onRewarded carries the zone id; onClosed follows every showing, rewarded or not.
    virtual void ShowRewardedVideoAd(const std::string& responseId, Action onOpened,
                                     std::function<void(const std::string& zoneId)> onRewarded, Action onClosed,
                                     MessageAction onShowError) = 0;
};
