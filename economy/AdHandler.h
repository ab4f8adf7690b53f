#pragma once
// The base of the two ad networks' adapters: shows one rewarded ad of a kind. onShown runs when
// the network says the showing went through, onFailure when it cannot show one, onClaimReward
// when the viewer earned the reward.
#include <functional>

#include "economy/AdType.h"

class AdHandler {
public:
    using Action = std::function<void()>;
    virtual ~AdHandler() = default;
    virtual void ShowAd(AdType adType, Action onShown, Action onFailure, Action onClaimReward) = 0;
};
