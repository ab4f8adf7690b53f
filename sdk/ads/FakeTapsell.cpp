/*
 * Routes initialisation and request answers through Answer, which either runs them at once or
 * queues them for RunPending. Showing only stores the callbacks in current, and Open, Reward,
 * Close and ShowError call them without clearing them.
 */
#include "sdk/ads/FakeTapsell.h"

#include <utility>

void FakeTapsell::Initialize(const std::string& key, Action onSuccess, MessageAction) {
    initializedKey = key;
    Answer(std::move(onSuccess));
}

void FakeTapsell::RequestRewardedVideoAd(const std::string& zoneId, std::function<void(const std::string&)> onResponse,
                                         std::function<void(const std::string&, const std::string&)> onError) {
    requestedZones.push_back(zoneId);
    if (fillRequests) {
        // The id is fixed when the request is made, so held answers keep the request order: two
        // filled requests give "r1" and "r2" whenever they run. Refused requests take no number.
        Answer([onResponse = std::move(onResponse), id = "r" + std::to_string(nextResponse++)] {
            if (onResponse) onResponse(id);
        });
    } else {
        Answer([onError = std::move(onError), zoneId, message = requestError] {
            if (onError) onError(zoneId, message);
        });
    }
}

void FakeTapsell::ShowRewardedVideoAd(const std::string& responseId, Action onOpened,
                                      std::function<void(const std::string&)> onRewarded, Action onClosed,
                                      MessageAction onShowError) {
    shownResponses.push_back(responseId);
    // A new showing replaces the previous callbacks, so later raises reach only the latest one.
    current = {std::move(onOpened), std::move(onRewarded), std::move(onClosed), std::move(onShowError)};
}

void FakeTapsell::RunPending() {
    // The queue is moved out first because an answer may make a new request, and a push into the
    // vector being iterated could invalidate the loop.
    auto now = std::move(pending);
    pending.clear();
    for (auto& work : now) work();
}

void FakeTapsell::Open() const {
    if (current.onOpened) current.onOpened();
}
void FakeTapsell::Reward(const std::string& zoneId) const {
    if (current.onRewarded) current.onRewarded(zoneId);
}
void FakeTapsell::Close() const {
    if (current.onClosed) current.onClosed();
}
void FakeTapsell::ShowError(const std::string& message) const {
    if (current.onShowError) current.onShowError(message);
}

void FakeTapsell::Answer(std::function<void()> work) {
    if (!work) return;
    if (answerLater) {
        pending.push_back(std::move(work));
    } else {
        work();
    }
}
