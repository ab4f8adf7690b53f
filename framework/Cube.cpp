/*
 * Sends one AdTrace event on creation, named by the configured token; an empty token sends
 * nothing.
 */
#include "framework/Cube.h"

#include "framework/AnalyticsConfiguration.h"
#include "framework/PlatformServices.h"

void Cube::OnCreated() {
    auto token = AnalyticsConfiguration::Load()->testObjectAdTraceToken;
    if (token.empty()) return;
    PlatformServices::Shared().adTrace->TrackEvent(AdTraceEvent{token, std::nullopt, {}, {}});
}
