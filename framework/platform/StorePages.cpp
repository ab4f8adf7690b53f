/*
 * Joins the package identifier to fixed store addresses chosen by market, and reads that market
 * from the scene's configuration.
 */
#include "framework/platform/StorePages.h"

#include "framework/core/ClientCoordinator.h"
#include "framework/core/SceneDataHolder.h"

namespace StorePages {

std::optional<std::string> WebPage(Market market) {
    const std::string id = kPackageId;
    switch (market) {
        case Market::Bazaar: return "https://cafebazaar.ir/app/" + id;
        case Market::Myket: return "https://myket.ir/app/" + id;
        // Hillapay has no page of its own here and shares the Google Play page with Website.
        case Market::Hillapay:
        case Market::Website: return "https://play.google.com/store/apps/details?id=" + id;
    }
    return std::nullopt;
}

std::optional<AppIntent> RatingIntent(Market market) {
    const std::string id = kPackageId;
    switch (market) {
        case Market::Myket:
            return AppIntent{"android.intent.action.VIEW", "myket://comment?id=" + id, "ir.mservices.market"};
        case Market::Bazaar:
            return AppIntent{"android.intent.action.EDIT", "bazaar://details?id=" + id, "com.farsitel.bazaar"};
        default: return std::nullopt;
    }
}

Market BuildMarket() {
    auto* coordinator = ClientCoordinator::Instance();
    auto* holder = coordinator ? coordinator->sceneDataHolder.Get() : nullptr;
    // A missing coordinator, holder or configuration counts as Website, for which WebPage gives
    // the Google Play page and RatingIntent gives none.
    if (!holder || !holder->gameConfig) return Market::Website;
    return holder->gameConfig->market;
}

}  // namespace StorePages
