/*
 * Each call is recorded first and answered afterwards, through the same events a real store would
 * raise, so a test can both inspect the calls and drive the replies.
 */
#include "sdk/billing/FakeBillingPlugin.h"

void FakeBillingPlugin::Initialize(const std::string& publicKey) {
    startedWithKeys.push_back(publicKey);
    if (startError) throw BillingStartError(*startError);
}

void FakeBillingPlugin::Purchase(const std::string& productId) {
    purchases.push_back(productId);
    if (onPurchase) onPurchase(*this, productId);
}

void FakeBillingPlugin::ConsumeProduct(const std::string& productId) {
    consumes.push_back(productId);
    if (consumeError) {
        consumeFailed.Raise(*consumeError);
    } else {
        consumeSucceeded.Raise(BillingPurchase{productId, "consumed-" + productId});
    }
}

void FakeBillingPlugin::SucceedLast(const std::string& purchaseToken) {
    // With no purchase recorded, the event carries an empty product id.
    purchaseSucceeded.Raise(BillingPurchase{purchases.empty() ? std::string() : purchases.back(), purchaseToken});
}

void FakeBillingPlugin::FailLast(const std::string& error) { purchaseFailed.Raise(error); }
