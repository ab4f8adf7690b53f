/*
 * Holds one process-wide set of network clients, built as the desktop set on the first Shared call
 * unless Install came first. Install replaces the set's contents; ResetShared destroys it, so no
 * reference from Shared may be kept across it.
 */
#include "sdk/ads/AdNetworks.h"

#include <optional>
#include <utility>

#include "sdk/ads/DesktopAdPlayer.h"
#include "sdk/ads/DesktopAdivery.h"
#include "sdk/ads/DesktopTapsell.h"

namespace {
std::optional<AdNetworks>& Installed() {
    static std::optional<AdNetworks> networks;
    return networks;
}
}  // namespace

AdNetworks& AdNetworks::Shared() {
    auto& installed = Installed();
    if (!installed) installed = Desktop();
    return *installed;
}

void AdNetworks::Install(AdNetworks networks) { Installed() = std::move(networks); }

void AdNetworks::ResetShared() { Installed().reset(); }

AdNetworks AdNetworks::Desktop() {
    return {std::make_shared<DesktopTapsell>(), std::make_shared<DesktopAdivery>(), &DesktopAdPlayer::Reachable};
}
