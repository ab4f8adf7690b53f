/*
 * Picks the payment route for the build's market and registers the matching IAPManager. A store
 * market goes through TryStoreBilling, which returns a reason when it fails; that reason is sent
 * to analytics and the web payment takes over. The result travels in the coordinator's
 * hasPurchase, which each route sets and the caller gets back. SwitchToWebPayment can later
 * replace the registered manager, stopping the old one first.
 */
#include "economy/PurchaseMarketChoice.h"

#include <exception>
#include <memory>
#include <string>

#include "economy/IAPManager.h"
#include "economy/Popup_StoreSheet.h"
#include "economy/StoreBillingPurchaseHandler.h"
#include "economy/ZarinpalPurchaseHandler.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/GameConfig.h"
#include "framework/core/ServiceLocator.h"
#include "framework/platform/PlatformServices.h"
#include "sdk/billing/DesktopBillingPlugin.h"
#include "server/DeploymentSettings.h"

namespace {

// On the desktop a store purchase is paid on the store sheet. One subscription per store for
// the process: a later choice replaces it.
void AttachStoreSheet(const std::shared_ptr<IBillingPlugin>& billing) {
    // Myket uses slot 1 and any other store name slot 0. Billing that is not the desktop plugin
    // leaves both slots untouched. The listener holds the plugin weakly, because the plugin's own
    // event stores it and a shared pointer there would keep the plugin alive.
    static EventSubscription sheets[2];
    auto desktop = std::dynamic_pointer_cast<DesktopBillingPlugin>(billing);
    if (!desktop) return;
    auto& slot = sheets[desktop->StoreName() == "Myket" ? 1 : 0];
    slot = desktop->sheetRequested.Subscribe([weak = std::weak_ptr<DesktopBillingPlugin>(desktop)](const std::string& product) {
        Popup_StoreSheet::Open(weak, product);
    });
}

// Store billing for the build's store: the reason it could not be had, or empty when the
// manager is registered.
template <typename Adapter>
std::string TryStoreBilling(ClientCoordinator& coordinator, Market market, std::shared_ptr<IBillingPlugin> billing,
                            const std::string& publicKey) {
    // Returns before anything has changed, so the fallback starts from a clean coordinator.
    if (!coordinator.IsAppInstalled(Adapter::kStorePackage)) return PurchaseMarketChoice::kNotInstalled;
    coordinator.hasPurchase = true;
    // Has to come before the billing pointer is moved into the adapter below, after which it would
    // be null.
    AttachStoreSheet(billing);
    try {
        auto manager = std::make_shared<IAPManager>(std::make_unique<Adapter>(std::move(billing), publicKey), market);
        ServiceLocator::Register(manager);
    } catch (const std::exception& e) {
        // An exception from the adapter or the manager becomes a reason code instead of leaving
        // this function. hasPurchase is already true by then, but the caller's fallback overwrites
        // it.
        GlobalLogger::LogWarning(std::string("The store billing did not start: ") + e.what());
        return PurchaseMarketChoice::kNotInitialized;
    }
    return {};
}

}  // namespace

bool PurchaseMarketChoice::InitializeDomesticStorePurchasing(ClientCoordinator& coordinator, const GameConfig& config) {
    const Market market = config.market;
    const auto& platform = PlatformServices::Shared();
    const auto& deployment = DeploymentSettings::Shared();
    std::string failure;
    switch (market) {
        case Market::Hillapay:
        case Market::Website:
            // Web builds have no store to try, so this is their normal route and no fallback event
            // is sent.
            coordinator.FallBackToZarinpal();
            return coordinator.hasPurchase;
        case Market::Myket:
            failure = TryStoreBilling<MyketPurchaseHandler>(coordinator, market, platform.myketBilling,
                                                            deployment.myketPublicKey);
            break;
        case Market::Bazaar:
            failure = TryStoreBilling<BazaarPurchaseHandler>(coordinator, market, platform.bazaarBilling,
                                                             deployment.bazaarPublicKey);
            break;
        default:
            GlobalLogger::LogWarning("InitializeDomesticStorePurchasing: no purchases for market " +
                                     std::to_string(static_cast<int32_t>(market)));
            // hasPurchase is returned as it stood, since nothing here has set it.
            return coordinator.hasPurchase;
    }
    // With Bazaar's app missing, for example, failure is "NOT-INSTALLED": the event carries the
    // market's name and that code, then the web payment is registered. An empty string means the
    // store's manager is in place.
    if (!failure.empty()) {
        if (auto analytics = ServiceLocator::TryFind<BIManager>()) {
            analytics->GameAnalyticsDesign("Investigate", "PurchasingFallback", MemberName(market), failure);
        }
        coordinator.FallBackToZarinpal();
    }
    return coordinator.hasPurchase;
}

void PurchaseMarketChoice::FallBackToZarinpal(ClientCoordinator& coordinator) {
    // The time zone decides whether purchases are offered, not whether the manager exists; it is
    // registered either way. Its market is Website even in a store build, because that is how the
    // payment is made.
    coordinator.hasPurchase = coordinator.IsVatanTimeZone();
    ServiceLocator::Register(std::make_shared<IAPManager>(std::make_unique<ZarinpalPurchaseHandler>(), Market::Website));
}

void PurchaseMarketChoice::SwitchToWebPayment(ClientCoordinator& coordinator) {
    if (auto current = ServiceLocator::TryFind<IAPManager>()) {
        // Stopped before it is removed, so a late answer from the old adapter does not reach a
        // manager that has been replaced.
        current->Shutdown();
        ServiceLocator::UnRegister<IAPManager>();
    }
    coordinator.FallBackToZarinpal();
}
