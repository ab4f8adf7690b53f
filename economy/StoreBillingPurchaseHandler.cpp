/*
 * Tracks a store purchase over a shared billing plugin. Purchase records the asked product and
 * both callbacks, then hands the product id to the plugin; the answer arrives as a plugin event
 * and is checked against that record before a callback runs. Consume events are only logged. The
 * two store classes differ in their log lines, and one of them also starts the billing from its
 * constructor.
 */
#include "economy/StoreBillingPurchaseHandler.h"

#include <utility>

#include "framework/core/GlobalLogger.h"

StoreBillingPurchaseHandler::StoreBillingPurchaseHandler(std::shared_ptr<IBillingPlugin> billing, std::string publicKey)
    : billing(std::move(billing)), publicKey(std::move(publicKey)) {
    // The parameter of the same name has been moved from by now, so the test must read the member;
    // the parameter would be null even with a working plugin.
    if (!this->billing) throw BillingStartError("no billing plugin on this device");
    // The handlers capture a bare this pointer, so the four subscriptions must end before the
    // object does.
    purchaseSucceeded = this->billing->purchaseSucceeded.Subscribe([this](const BillingPurchase& p) { OnPurchaseSucceeded(p); });
    purchaseFailed = this->billing->purchaseFailed.Subscribe([this](const std::string& e) { OnPurchaseFailed(e); });
    consumeSucceeded = this->billing->consumeSucceeded.Subscribe([this](const BillingPurchase& p) { LogConsumeSucceeded(p); });
    consumeFailed = this->billing->consumeFailed.Subscribe([this](const std::string& e) { LogConsumeFailed(e); });
}

void StoreBillingPurchaseHandler::InitializePurchasing() { billing->Initialize(publicKey); }

void StoreBillingPurchaseHandler::Purchase(std::shared_ptr<const ShopStoreItem> pack, SuccessCallback success,
                                           FailureCallback failure) {
    LogPurchasing();
    if (!pack) {
        // A null pack fails before any state is touched, so a purchase already running keeps its
        // product and callbacks.
        if (failure) failure(FailedPurchase{PurchaseFailReason::PurchaseFailedHandler});
        return;
    }
    // The record is written before the plugin is called, so an event raised from inside that call
    // already finds it.
    askedProduct = pack->Cost.Sku;
    onSuccess = std::move(success);
    onFailure = std::move(failure);
    billing->Purchase(pack->Cost.Sku);
}

void StoreBillingPurchaseHandler::OnPurchaseSucceeded(const BillingPurchase& purchase) {
    // With "gems_1" asked for, an event for "gems_2" is only logged and the purchase of "gems_1"
    // stays pending.
    if (!askedProduct || *askedProduct != purchase.productId) {
        GlobalLogger::Log("Billing: a purchase this adapter did not ask for is left alone " + purchase.ToString());
        return;
    }
    // The record is cleared before the callback runs, so the callback may start another purchase;
    // clearing afterwards would wipe the new one.
    askedProduct.reset();
    onFailure = nullptr;
    auto success = std::exchange(onSuccess, nullptr);
    if (success) success(SuccessPurchase{purchase.productId, purchase.purchaseToken, ""});
}

void StoreBillingPurchaseHandler::OnPurchaseFailed(const std::string& error) {
    // A failure event carries only a text and no product id, so whichever failure arrives while a
    // purchase runs ends that purchase.
    if (!askedProduct) return;
    askedProduct.reset();
    onSuccess = nullptr;
    auto failure = std::exchange(onFailure, nullptr);
    if (failure) failure(FailedPurchase{PurchaseFailReason::PurchaseFailedHandler});
    LogPurchaseFailed(error);
}

void StoreBillingPurchaseHandler::ConsumeProduct(const std::string& productId) { billing->ConsumeProduct(productId); }

// A purchase still pending is dropped without calling either callback.
void StoreBillingPurchaseHandler::Shutdown() {
    purchaseSucceeded.Reset();
    purchaseFailed.Reset();
    consumeSucceeded.Reset();
    consumeFailed.Reset();
    askedProduct.reset();
    onSuccess = nullptr;
    onFailure = nullptr;
}

BazaarPurchaseHandler::BazaarPurchaseHandler(std::shared_ptr<IBillingPlugin> billing, std::string publicKey)
    : StoreBillingPurchaseHandler(std::move(billing), std::move(publicKey)) {}

void BazaarPurchaseHandler::LogPurchasing() const { GlobalLogger::Log("Purchasing with BazaarPurchaseHandler"); }
void BazaarPurchaseHandler::LogPurchaseFailed(const std::string&) const {}
void BazaarPurchaseHandler::LogConsumeSucceeded(const BillingPurchase& purchase) const {
    GlobalLogger::Log(ShortenedSecret(purchase.purchaseToken));
}
void BazaarPurchaseHandler::LogConsumeFailed(const std::string& error) const { GlobalLogger::Log(error); }

MyketPurchaseHandler::MyketPurchaseHandler(std::shared_ptr<IBillingPlugin> billing, std::string publicKey)
    : StoreBillingPurchaseHandler(std::move(billing), std::move(publicKey)) {
    GlobalLogger::Log("calling initialize myket");
    // Called here and not in the base constructor, where the log functions are still pure virtual
    // and an event raised at once would reach them.
    InitializePurchasing();
}

void MyketPurchaseHandler::LogPurchasing() const { GlobalLogger::Log("Purchasing with MyketPurchaseHandler"); }
void MyketPurchaseHandler::LogPurchaseFailed(const std::string& error) const {
    GlobalLogger::Log("purchaseFailedEvent: " + error);
}
void MyketPurchaseHandler::LogConsumeSucceeded(const BillingPurchase& purchase) const {
    GlobalLogger::Log("consumePurchaseSucceededEvent: " + purchase.ToString());
}
void MyketPurchaseHandler::LogConsumeFailed(const std::string& error) const {
    GlobalLogger::Log("consumePurchaseFailedEvent: " + error);
}
