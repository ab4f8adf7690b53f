/*
 * Turns each accepted request into a response id that stands for its zone, and each showing spends
 * one such id. Results of requests and failures to show go through DesktopAdPlayer::Later, while
 * the opened, rewarded and closed callbacks are handed to the placeholder ad.
 */
#include "sdk/ads/DesktopTapsell.h"

#include <utility>

#include "sdk/ads/DesktopAdPlayer.h"

void DesktopTapsell::Initialize(const std::string&, Action onSuccess, MessageAction) {
    DesktopAdPlayer::Later(std::move(onSuccess));
}

void DesktopTapsell::RequestRewardedVideoAd(const std::string& zoneId, std::function<void(const std::string&)> onResponse,
                                            std::function<void(const std::string&, const std::string&)> onError) {
    if (!DesktopAdPlayer::CanServe()) {
        DesktopAdPlayer::Later([zoneId, onError = std::move(onError)] {
            if (onError) onError(zoneId, "no ad is available");
        });
        return;
    }
    // The first accepted request gets "desktop-1", the next "desktop-2"; a refused one returns
    // earlier and takes no number.
    const std::string responseId = "desktop-" + std::to_string(nextResponse++);
    zoneOfResponse[responseId] = zoneId;
    DesktopAdPlayer::Later([responseId, onResponse = std::move(onResponse)] {
        if (onResponse) onResponse(responseId);
    });
}

void DesktopTapsell::ShowRewardedVideoAd(const std::string& responseId, Action onOpened,
                                         std::function<void(const std::string&)> onRewarded, Action onClosed,
                                         MessageAction onShowError) {
    // The queued work copies the callback, since the parameter it refers to is gone by the next
    // frame. onShowError is never moved into the showing, so it is still usable after the
    // presenter declines.
    auto fail = [&onShowError](std::string message) {
        DesktopAdPlayer::Later([onShowError, message = std::move(message)] {
            if (onShowError) onShowError(message);
        });
    };
    const auto found = zoneOfResponse.find(responseId);
    if (found == zoneOfResponse.end()) return fail("no ad for this response");
    const std::string zoneId = found->second;
    // The id is spent before the checks below, so showing it again after a failure reports that
    // there is no ad for it. The zone is copied first because erasing invalidates the iterator.
    zoneOfResponse.erase(found);
    if (!DesktopAdPlayer::CanServe()) return fail("no ad is available");
    DesktopAdPlayer::Showing showing{kNetwork, zoneId, std::move(onOpened),
                                     [zoneId, onRewarded = std::move(onRewarded), onClosed = std::move(onClosed)](bool watched) {
                                         // The reward comes before the close, so a close handler
                                         // can already know whether the ad was rewarded.
                                         if (watched && onRewarded) onRewarded(zoneId);
                                         if (onClosed) onClosed();
                                     }};
    if (!DesktopAdPlayer::Show(std::move(showing))) fail("the ad could not be shown");
}
