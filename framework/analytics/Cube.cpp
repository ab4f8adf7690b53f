/*
 * Reads the token from the analytics configuration on creation and sends nothing when that token
 * is empty.
 */
#include "framework/analytics/Cube.h"

#include "framework/analytics/AnalyticsConfiguration.h"
#include "framework/platform/PlatformServices.h"

void Cube::OnCreated() {
    auto token = AnalyticsConfiguration::Load()->testObjectAdTraceToken;
    if (token.empty()) return;
    PlatformServices::Shared().adTrace->TrackEvent(AdTraceEvent{token, std::nullopt, {}, {}});
}
