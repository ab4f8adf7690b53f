/*
 * Hands ad events to the BIManager, looked up afresh on each call, so an event raised before that
 * service is registered is dropped rather than kept for later.
 */
#include "economy/AdAnalytics.h"

#include "framework/analytics/BIManager.h"
#include "framework/core/ServiceLocator.h"

namespace AdAnalytics {

void Attribution(const std::string& name) {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        bi->TrackMetrixEvent(name);
        bi->TrackAdTraceEvent(name);
    }
}

void Design(const std::string& category1, const std::string& category2, const std::string& category3) {
    if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign(category1, category2, category3);
}

}  // namespace AdAnalytics
