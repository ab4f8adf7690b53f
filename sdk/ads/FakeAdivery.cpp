/*
 * Logs prepare and show calls in order and keeps the loaded set that IsLoaded reads. Preparing or
 * showing raises no event by itself; the Raise methods deliver one and leave the loaded set as it
 * is.
 */
#include "sdk/ads/FakeAdivery.h"

#include <algorithm>

void FakeAdivery::PrepareRewardedAd(const std::string& placementId) {
    prepared.push_back(placementId);
    if (loadOnPrepare) loaded.insert(placementId);
}

void FakeAdivery::Show(const std::string& placementId) {
    shown.push_back(placementId);
    // Showing a placement that is not loaded is still logged and raises no error.
    loaded.erase(placementId);
}

void FakeAdivery::AddListener(std::shared_ptr<AdiveryListener> listener) {
    if (listener) listeners.push_back(std::move(listener));
}

void FakeAdivery::RemoveListener(const std::shared_ptr<AdiveryListener>& listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void FakeAdivery::RaiseLoaded(const std::string& placementId) const {
    // Iterating a copy lets a callback add or remove listeners without invalidating the loop.
    const auto copy = listeners;
    for (const auto& l : copy) {
        if (l->OnRewardedAdLoaded) l->OnRewardedAdLoaded(placementId);
    }
}

void FakeAdivery::RaiseClosed(const std::string& placementId, bool rewarded) const {
    const auto copy = listeners;
    for (const auto& l : copy) {
        if (l->OnRewardedAdClosed) l->OnRewardedAdClosed(placementId, rewarded);
    }
}

void FakeAdivery::RaiseError(const std::string& placementId, const std::string& reason) const {
    const auto copy = listeners;
    for (const auto& l : copy) {
        if (l->OnError) l->OnError(placementId, reason);
    }
}
