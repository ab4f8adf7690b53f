/*
 * Tracks which placements are loaded and who listens: preparing adds a placement on the next
 * frame, and showing removes it and hands the placeholder ad a callback that reports the close.
 * Queued work holds the set and the list weakly, so it does nothing once this object is gone.
 */
#include "sdk/ads/DesktopAdivery.h"

#include <algorithm>
#include <utility>

#include "sdk/ads/DesktopAdPlayer.h"

namespace {
using Listeners = std::vector<std::shared_ptr<AdiveryListener>>;

// Each listener registered when the event is raised; the list is copied, so a listener may
// change it.
template <typename F>
void Raise(const std::weak_ptr<Listeners>& weak, F call) {
    auto list = weak.lock();
    if (!list) return;
    // The copy also shares ownership, so a listener removed during the event stays alive and is
    // still called in this round.
    const Listeners copy = *list;
    for (const auto& listener : copy) call(*listener);
}
}  // namespace

void DesktopAdivery::Configure(const std::string&) {}

void DesktopAdivery::PrepareRewardedAd(const std::string& placementId) {
    if (!DesktopAdPlayer::CanServe()) return RaiseError(placementId, "no ad is available");
    std::weak_ptr<std::set<std::string>> weakLoaded = loaded;
    std::weak_ptr<Listeners> weakListeners = listeners;
    DesktopAdPlayer::Later([weakLoaded, weakListeners, placementId] {
        auto set = weakLoaded.lock();
        if (!set) return;
        // Inserted before the event goes out, so a listener that asks IsLoaded from its callback
        // already finds the placement. Preparing twice leaves one entry, enough for one Show.
        set->insert(placementId);
        Raise(weakListeners, [&](AdiveryListener& l) {
            if (l.OnRewardedAdLoaded) l.OnRewardedAdLoaded(placementId);
        });
    });
}

bool DesktopAdivery::IsLoaded(const std::string& placementId) const {
    // A loaded placement reads as not loaded while ads cannot be served, but it stays in the set
    // and counts again once they can.
    return loaded->count(placementId) > 0 && DesktopAdPlayer::CanServe();
}

void DesktopAdivery::Show(const std::string& placementId) {
    if (!IsLoaded(placementId)) return RaiseError(placementId, "the ad is not loaded");
    // The ad is used up before it is presented, so even a failed presentation needs a new
    // PrepareRewardedAd.
    loaded->erase(placementId);
    std::weak_ptr<Listeners> weakListeners = listeners;
    DesktopAdPlayer::Showing showing{kNetwork, placementId, {}, [weakListeners, placementId](bool watched) {
                                         Raise(weakListeners, [&](AdiveryListener& l) {
                                             if (l.OnRewardedAdClosed) l.OnRewardedAdClosed(placementId, watched);
                                         });
                                     }};
    if (!DesktopAdPlayer::Show(std::move(showing))) RaiseError(placementId, "the ad could not be shown");
}

void DesktopAdivery::AddListener(std::shared_ptr<AdiveryListener> listener) {
    if (listener) listeners->push_back(std::move(listener));
}

void DesktopAdivery::RemoveListener(const std::shared_ptr<AdiveryListener>& listener) {
    // Compares pointers and drops every match, so a listener added twice is gone after one call.
    listeners->erase(std::remove(listeners->begin(), listeners->end(), listener), listeners->end());
}

void DesktopAdivery::RaiseError(const std::string& placementId, const std::string& reason) {
    std::weak_ptr<Listeners> weakListeners = listeners;
    DesktopAdPlayer::Later([weakListeners, placementId, reason] {
        Raise(weakListeners, [&](AdiveryListener& l) {
            if (l.OnError) l.OnError(placementId, reason);
        });
    });
}
