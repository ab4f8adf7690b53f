/*
 * Keeps rewarded video ads loaded ahead of need, one per ad kind, and runs their showings. A
 * successful request stores its response id under the kind; ShowAd looks that id up, and an ending
 * of the showing erases it and requests the next. Failed requests are repeated through the delay
 * function until the attempt limit. Callbacks that touch the adapter hold weak references, so a
 * late answer neither keeps it alive nor reaches a dead object.
 */
#include "economy/TapsellAdHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "economy/AdAnalytics.h"
#include "framework/core/GlobalLogger.h"

namespace {
constexpr const char* kNetwork = "Tapsell";

// Finds the kind by searching the zone table backwards. The at() call throws for a kind with no
// zone, so each entry of kAdTypes needs one.
std::optional<AdType> KindOfZone(const std::string& zoneId) {
    for (AdType type : kAdTypes) {
        if (TapsellAdHandler::idDictionary.at(type) == zoneId) return type;
    }
    return std::nullopt;
}
}  // namespace

TapsellAdHandler::TapsellAdHandler(std::shared_ptr<ITapsellService> service, AdDelay delay)
    : service(std::move(service)), delay(std::move(delay)) {}

std::shared_ptr<TapsellAdHandler> TapsellAdHandler::Create(std::shared_ptr<ITapsellService> service, AdDelay delay) {
    // The constructor is private, so make_shared cannot reach it. The shared pointer must exist
    // before PrepareAd runs: until then weak_from_this gives an empty pointer and the answers
    // would be dropped.
    std::shared_ptr<TapsellAdHandler> handler(new TapsellAdHandler(std::move(service), std::move(delay)));
    if (handler->service) {
        handler->service->Initialize(
            key, [] { GlobalLogger::Log("Tapsell initialized"); },
            [](const std::string& message) { GlobalLogger::LogWarning("Tapsell initialization failed: " + message); });
    }
    for (AdType type : kAdTypes) handler->PrepareAd(type);
    // Reported once for the opening round of requests, not once per kind.
    AdAnalytics::Attribution("ad_request");
    AdAnalytics::Design("Ad", "ad_request", kNetwork);
    return handler;
}

void TapsellAdHandler::PrepareAd(AdType adType) {
    const auto zone = idDictionary.find(adType);
    if (zone == idDictionary.end() || !service) return;
    std::weak_ptr<TapsellAdHandler> weak = weak_from_this();
    service->RequestRewardedVideoAd(
        zone->second,
        [weak, adType](const std::string& responseId) {
            auto self = weak.lock();
            if (!self) return;
            AdAnalytics::Attribution("ad_ready");
            AdAnalytics::Design("Ad", "ad_ready", kNetwork);
            // A filled request ends the run of failures, so the next failure waits the shortest
            // time again.
            self->failedRequests[adType] = 0;
            self->responseIdDictionary[adType] = responseId;
        },
        [weak, adType](const std::string& zoneId, const std::string& message) {
            if (auto self = weak.lock()) self->OnRequestError(adType, zoneId, message);
        });
}

double TapsellAdHandler::RetryDelaySeconds(int failures) {
    // The first failure waits 1 second, the second 2 and the fourth 8; the seventh would wait 64
    // and is cut to 60. A count of zero or less is treated as the first failure, and the upper
    // clamp keeps the power small.
    const int doublings = std::clamp(failures - 1, 0, 30);
    return std::min(kMaxRetrySeconds, kFirstRetrySeconds * std::pow(2.0, doublings));
}

int TapsellAdHandler::FailedRequests(AdType adType) const {
    // Looked up with find because operator[] would insert an entry and cannot be used in a const
    // method.
    const auto found = failedRequests.find(adType);
    return found == failedRequests.end() ? 0 : found->second;
}

void TapsellAdHandler::OnRequestError(AdType adType, const std::string& zoneId, const std::string& message) {
    // A kind's first failure creates its counter at zero and raises it to 1. Failures 1 to 7 ask
    // for a retry and the eighth gives up, so the waits add up to 1+2+4+8+16+32+60 = 123 seconds.
    const int failures = ++failedRequests[adType];
    GlobalLogger::LogWarning("Tapsell request error " + zoneId + " : " + message);
    if (failures >= kMaxRequestAttempts) {
        // Given up until the kind's next showing asks again: one event, not one per retry.
        AdAnalytics::Design("Investigate", "TapsellPlusRequestError", zoneId + "_" + message);
        return;
    }
    std::weak_ptr<TapsellAdHandler> weak = weak_from_this();
    if (delay) {
        delay(RetryDelaySeconds(failures), [weak, adType] {
            if (auto self = weak.lock()) self->PrepareAd(adType);
        });
    }
}

void TapsellAdHandler::UseUp(AdType adType) {
    // Erased before the new request, so that an answer arriving during the request call is not
    // thrown away with the spent id.
    responseIdDictionary.erase(adType);
    PrepareAd(adType);
}

void TapsellAdHandler::ShowAd(AdType adType, Action onShown, Action onFailure, Action claim) {
    // Kept in a member because ProcessReward reads it when the reward arrives; the other two
    // actions travel inside the callbacks.
    onClaimReward = std::move(claim);
    const auto response = responseIdDictionary.find(adType);
    if (response == responseIdDictionary.end()) {
        // Only a kind that gave up asks again here, with a fresh count, so a pending request or
        // retry is not doubled. This call still reports failure, since a new ad can only serve a
        // later showing.
        if (FailedRequests(adType) >= kMaxRequestAttempts) {
            failedRequests[adType] = 0;
            PrepareAd(adType);
        }
        if (onFailure) onFailure();
        return;
    }
    std::weak_ptr<TapsellAdHandler> weak = weak_from_this();
    service->ShowRewardedVideoAd(
        response->second,
        [onShown] {
            if (onShown) onShown();
            AdAnalytics::Design("Ad", "ad_open", kNetwork);
        },
        [weak, adType](const std::string& zoneId) {
            auto self = weak.lock();
            if (!self) return;
            AdAnalytics::Attribution("ad_complete");
            AdAnalytics::Design("Ad", "ad_complete", kNetwork);
            self->ProcessReward(zoneId);
            self->UseUp(adType);
        },
        [weak, adType] {
            auto self = weak.lock();
            if (!self) return;
            AdAnalytics::Attribution("ad_incomplete");
            AdAnalytics::Design("Ad", "ad_incomplete", kNetwork);
            self->UseUp(adType);
        },
        [weak, adType, onFailure](const std::string& message) {
            // The callback owns its copy of onFailure, so the caller hears of a show error even
            // when the adapter is gone.
            if (onFailure) onFailure();
            GlobalLogger::LogWarning("Tapsell show error : " + message);
            AdAnalytics::Attribution("ad_incomplete");
            AdAnalytics::Design("Ad", "ad_incomplete_error", kNetwork);
            if (auto self = weak.lock()) self->UseUp(adType);
        });
}

void TapsellAdHandler::ProcessReward(const std::string& zoneId) {
    const auto kind = KindOfZone(zoneId);
    // The zone reported by the service decides, not the kind that was asked for; an unknown zone
    // returns before any claim.
    if (!kind) return;
    GlobalLogger::Log("Tapsell ProcessReward " + AdTypeName(*kind) + " " + zoneId);
    AdAnalytics::Attribution("ad_request");
    AdAnalytics::Design("Ad", "ad_request", kNetwork);
    if (onClaimReward) onClaimReward();
}
