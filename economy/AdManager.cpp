/*
 * Draws an ad network by weight and passes the showing to its adapter, then follows the outcome
 * through two callbacks. ShowAd draws from the main list; a failure strikes the entry from
 * unusedFallbacks and schedules UseAdFallback, which draws among what is left. That list is the
 * state of the running attempt and is refilled whenever an attempt ends. The callbacks hold the
 * manager weakly, so it has to be owned by a shared_ptr for them to have an effect.
 */
#include "economy/AdManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "framework/core/GlobalLogger.h"

AdManager::AdManager() : AdManager(AdNetworks::Shared(), AdScheduling::HelperDelay(), AdScheduling::UniformRandom()) {}

AdManager::AdManager(AdNetworks networks, AdDelay delay, AdRandom random)
    : delay(std::move(delay)), random(std::move(random)) {
    SetLists({std::make_shared<AdDistributionData>(AdDistributionData{0, 50, 50}),
              std::make_shared<AdDistributionData>(AdDistributionData{1, 50, 50})});
    distributions = distributionFallbacks;
    // Reads the member through this->, because the parameter of the same name has already been
    // moved from.
    tapsellAdHandler = TapsellAdHandler::Create(std::move(networks.tapsell), this->delay);
    adiveryAdHandler = AdiveryAdHandler::Create(std::move(networks.adivery), std::move(networks.reachable));
}

void AdManager::SetLists(const Entries& data) {
    distributions = data;
    std::stable_sort(distributions.begin(), distributions.end(),
                     [](const auto& a, const auto& b) { return a->Chance < b->Chance; });
    distributionFallbacks = data;
    std::stable_sort(distributionFallbacks.begin(), distributionFallbacks.end(),
                     [](const auto& a, const auto& b) { return a->fallbackChance < b->fallbackChance; });
    unusedFallbacks = distributionFallbacks;
}

void AdManager::ResetDistributions(const ADConfigData& config) {
    if (!config.services) {
        GlobalLogger::Log("AdManager ResetDistributions : no services in the configuration, the weights stay");
        return;
    }
    Entries data;
    for (const auto& entry : config.services->data) {
        // Null entries are dropped here, since the sorting and Pick dereference each entry.
        if (entry) data.push_back(entry);
    }
    SetLists(data);
}

std::shared_ptr<AdDistributionData> AdManager::Pick(const Entries& entries, int draw) {
    // 64-bit: the server's chances may add up past an int.
    int64_t sum = 0;
    for (const auto& entry : entries) {
        // An entry owns the draws above the running sum up to and including sum + Chance. With
        // weights 50 and 50, a draw of 50 picks the first and 51 the second. An entry of weight 0
        // has an empty range and is never picked.
        if (sum < draw && draw <= sum + entry->Chance) return entry;
        sum += entry->Chance;
    }
    return nullptr;
}

void AdManager::ShowAd(AdType adType, AdHandler::Action claim) {
    // Kept in a member because a later fallback showing must pass on the same reward action.
    onClaimReward = std::move(claim);
    const int draw = random ? random(1, 100) : 1;
    const auto entry = Pick(distributions, draw);
    if (!entry || !ShowOn(entry, adType)) unusedFallbacks = distributionFallbacks;  // the attempt ends
}

void AdManager::UseAdFallback(AdType adType) {
    int64_t weights = 0;
    for (const auto& entry : unusedFallbacks) weights += entry->Chance;
    // The draw spans just the weights left, so entries of 30 and 20 give a range of 1 to 50 and,
    // unlike the first draw, no gap above their sum. The cap keeps a larger 64-bit sum within the
    // int the random source takes.
    const int top = static_cast<int>(std::min<int64_t>(weights, std::numeric_limits<int>::max()));
    const auto entry = weights < 1 ? nullptr : Pick(unusedFallbacks, random ? random(1, top) : 1);
    if (!entry || !ShowOn(entry, adType)) unusedFallbacks = distributionFallbacks;  // the attempt ends
}

// True means only that the adapter was asked; whether an ad was shown comes later through the
// callbacks.
bool AdManager::ShowOn(const std::shared_ptr<AdDistributionData>& entry, AdType adType) {
    const auto network = entry->serviceType();
    if (!network) return false;
    std::weak_ptr<AdManager> weak = weak_from_this();
    auto success = [weak] {
        if (auto self = weak.lock()) self->OnSuccess();
    };
    auto failure = [weak, entry, adType] {
        if (auto self = weak.lock()) self->OnFailure(entry, adType);
    };
    AdHandler* handler = *network == Services::Tapsell ? static_cast<AdHandler*>(tapsellAdHandler.get())
                                                       : static_cast<AdHandler*>(adiveryAdHandler.get());
    if (!handler) return false;
    handler->ShowAd(adType, std::move(success), std::move(failure), onClaimReward);
    return true;
}

void AdManager::OnSuccess() { unusedFallbacks = distributionFallbacks; }

void AdManager::OnFailure(const std::shared_ptr<AdDistributionData>& entry, AdType adType) {
    // Compares pointers, which works for an entry drawn from the main list too, because both lists
    // share the same objects.
    unusedFallbacks.erase(std::remove(unusedFallbacks.begin(), unusedFallbacks.end(), entry), unusedFallbacks.end());
    if (!unusedFallbacks.empty()) {
        std::weak_ptr<AdManager> weak = weak_from_this();
        if (delay) {
            delay(std::nullopt, [weak, adType] {
                if (auto self = weak.lock()) self->UseAdFallback(adType);
            });
        }
        return;
    }
    // The last candidate has failed, so the list is refilled for the next attempt.
    unusedFallbacks = distributionFallbacks;
    GlobalLogger::Log(kNoAdIsReady);
}
