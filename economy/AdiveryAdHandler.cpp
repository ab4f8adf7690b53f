/*
 * Adapts the Adivery service to the common ad interface. Create configures the service and
 * prepares an ad of each kind; ShowAd stores the caller's callbacks and starts the showing, and
 * the listener's events settle it later. A closed ad pays or cancels, prepares the next ad of its
 * kind and then reports success, while an error reports failure. There is one set of callbacks, so
 * a new ShowAd replaces that of the showing before it.
 */
#include "economy/AdiveryAdHandler.h"

#include <optional>
#include <utility>

#include "economy/AdAnalytics.h"
#include "framework/core/GlobalLogger.h"

namespace {
constexpr const char* kNetwork = "Adivery";

std::optional<AdType> KindOfPlacement(const std::string& placementId) {
    for (AdType type : kAdTypes) {
        // The lookup throws for a kind without a placement, so the dictionary must hold an id for
        // each of kAdTypes.
        if (AdiveryAdHandler::IdDictionary.at(type) == placementId) return type;
    }
    return std::nullopt;
}
}  // namespace

AdiveryAdHandler::AdiveryAdHandler(std::shared_ptr<IAdiveryService> service, std::function<bool()> reachable)
    : service(std::move(service)), reachable(std::move(reachable)) {}

std::shared_ptr<AdiveryAdHandler> AdiveryAdHandler::Create(std::shared_ptr<IAdiveryService> service,
                                                           std::function<bool()> reachable) {
    // Preparing waits until the shared_ptr exists: RegisterListener uses weak_from_this, which is
    // still empty inside the constructor, and callbacks registered there would never reach the
    // handler.
    std::shared_ptr<AdiveryAdHandler> handler(new AdiveryAdHandler(std::move(service), std::move(reachable)));
    if (handler->service) handler->service->Configure(APP_ID);
    for (AdType type : kAdTypes) handler->PrepareAd(type);
    return handler;
}

void AdiveryAdHandler::RequestEvents() {
    AdAnalytics::Attribution("ad_request");
    AdAnalytics::Design("Ad", "ad_request", kNetwork);
}

void AdiveryAdHandler::PrepareAd(AdType adType) {
    // An empty reachable function counts as reachable. When the network is known to be
    // unreachable, nothing is requested and no request event is sent.
    if (!service || (reachable && !reachable())) return;
    const auto placement = IdDictionary.find(adType);
    if (placement == IdDictionary.end()) return;
    service->PrepareRewardedAd(placement->second);
    RegisterListener();
    RequestEvents();
}

void AdiveryAdHandler::RegisterListener() {
    auto fresh = std::make_shared<AdiveryListener>();
    // This runs again for later ads, so the previous listener is taken off first. Otherwise
    // listeners would pile up and one event would be handled several times.
    if (listener) {
        listener->OnError = nullptr;
        listener->OnRewardedAdLoaded = nullptr;
        listener->OnRewardedAdClosed = nullptr;
        service->RemoveListener(listener);
    }
    std::weak_ptr<AdiveryAdHandler> weak = weak_from_this();
    fresh->OnError = [weak](const std::string& placementId, const std::string& reason) {
        if (auto self = weak.lock()) self->OnError(placementId, reason);
    };
    fresh->OnRewardedAdLoaded = [weak](const std::string& placementId) {
        if (auto self = weak.lock()) self->OnRewardedLoaded(placementId);
    };
    fresh->OnRewardedAdClosed = [weak](const std::string& placementId, bool rewarded) {
        if (auto self = weak.lock()) self->OnRewardedClosed(placementId, rewarded);
    };
    // The handler keeps its own reference so that the next call can remove this very listener.
    listener = fresh;
    service->AddListener(std::move(fresh));
}

void AdiveryAdHandler::ShowAd(AdType adType, Action onShown, Action failure, Action claim) {
    onSuccess = std::move(onShown);
    onFailure = std::move(failure);
    onClaimReward = std::move(claim);
    const auto placement = IdDictionary.find(adType);
    if (placement == IdDictionary.end() || !service) return;
    // Both flags are armed per showing and used up by the first matching close, so a repeated
    // close event neither pays nor prepares again.
    canProcessRewards = true;
    canProcessCancel = true;
    if (service->IsLoaded(placement->second)) {
        service->Show(placement->second);
        return;
    }
    // Not loaded yet: ask for it and show at once; only the service's error leads to a fallback.
    service->PrepareRewardedAd(placement->second);
    RegisterListener();
    RequestEvents();
    service->Show(placement->second);
}

void AdiveryAdHandler::OnRewardedLoaded(const std::string& placementId) {
    GlobalLogger::Log("<<<AD LOADED>>>");
    (void)placementId;
    AdAnalytics::Attribution("ad_ready");
    AdAnalytics::Design("Ad", "ad_ready", kNetwork);
}

// Success is reported at closing, not when the ad appears, and for an unrewarded close as well:
// the network did show an ad, so no fallback is needed.
void AdiveryAdHandler::OnRewardedClosed(const std::string& placementId, bool rewarded) {
    if (rewarded) {
        AdAnalytics::Attribution("ad_complete");
        AdAnalytics::Design("Ad", "ad_complete", kNetwork);
        ProcessReward(placementId);
    } else {
        AdAnalytics::Attribution("ad_incomplete");
        AdAnalytics::Design("Ad", "ad_incomplete", kNetwork);
        ProccessCancelAd(placementId);
    }
    // The callbacks are cleared before the call, so a late error for this showing finds no failure
    // action, and a new showing started from within success keeps its own callbacks.
    auto success = std::move(onSuccess);
    onSuccess = nullptr;
    onFailure = nullptr;
    if (success) success();
}

void AdiveryAdHandler::ProcessReward(const std::string& placementId) {
    if (!canProcessRewards) return;
    // Cleared before the claim action runs, because onClaimReward itself stays stored and this
    // flag is what prevents a second payment.
    canProcessRewards = false;
    const auto kind = KindOfPlacement(placementId);
    if (!kind) return;
    GlobalLogger::Log("Adivery ProcessReward " + AdTypeName(*kind) + " " + placementId);
    // The next ad is requested before the reward action, so loading does not wait for whatever
    // that action does.
    PrepareAd(*kind);
    if (onClaimReward) onClaimReward();
}

void AdiveryAdHandler::ProccessCancelAd(const std::string& placementId) {
    if (!canProcessCancel) return;
    canProcessCancel = false;
    const auto kind = KindOfPlacement(placementId);
    if (!kind) return;
    GlobalLogger::Log("Adivery ad cancelled " + AdTypeName(*kind) + " " + placementId);
    PrepareAd(*kind);
}

void AdiveryAdHandler::OnError(const std::string& placementId, const std::string& reason) {
    // Taken out and cleared first, so two errors in a row start one fallback. An error while no
    // showing is pending, such as one from preparing an ad at startup, is only logged.
    auto failure = std::move(onFailure);
    onSuccess = nullptr;
    onFailure = nullptr;
    if (failure) failure();
    GlobalLogger::LogWarning("Adivery error " + placementId + " : " + reason);
}
