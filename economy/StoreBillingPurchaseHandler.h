#pragma once
// The adapter over an app store's billing plugin, shared by the two stores; each store's own
// class gives its package, its key and its log lines. The plugin lives for the whole process and
// may be heard by adapters of earlier managers too: an adapter takes a purchase event only while
// its own purchase of that product runs, and drops its callbacks after the one result.
#include <memory>
#include <optional>
#include <string>

#include "economy/PurchaseHandler.h"
#include "engine/Event.h"
#include "sdk/billing/BillingPlugin.h"

class StoreBillingPurchaseHandler : public PurchaseHandler {
public:
    void Purchase(std::shared_ptr<const ShopStoreItem> pack, SuccessCallback onSuccess,
                  FailureCallback onFailure) override;
    void InitializePurchasing() override;
    void ConsumeProduct(const std::string& productId) override;
    void Shutdown() override;

protected:
    StoreBillingPurchaseHandler(std::shared_ptr<IBillingPlugin> billing, std::string publicKey);

    // The store's own lines.
    virtual void LogPurchasing() const = 0;
    virtual void LogPurchaseFailed(const std::string& error) const = 0;
    virtual void LogConsumeSucceeded(const BillingPurchase& purchase) const = 0;
    virtual void LogConsumeFailed(const std::string& error) const = 0;

    [[nodiscard]] IBillingPlugin& Billing() const { return *billing; }

private:
    void OnPurchaseSucceeded(const BillingPurchase& purchase);
    void OnPurchaseFailed(const std::string& error);

    std::shared_ptr<IBillingPlugin> billing;
    std::string publicKey;
    std::optional<std::string> askedProduct;  // set while a purchase runs
    SuccessCallback onSuccess;
    FailureCallback onFailure;
    EventSubscription purchaseSucceeded, purchaseFailed, consumeSucceeded, consumeFailed;
};

class BazaarPurchaseHandler final : public StoreBillingPurchaseHandler {
public:
    static constexpr const char* kStorePackage = "com.farsitel.bazaar";
    // Subscribes only; the manager starts the billing.
    BazaarPurchaseHandler(std::shared_ptr<IBillingPlugin> billing, std::string publicKey);

private:
    void LogPurchasing() const override;
    void LogPurchaseFailed(const std::string& error) const override;
    void LogConsumeSucceeded(const BillingPurchase& purchase) const override;
    void LogConsumeFailed(const std::string& error) const override;
};

class MyketPurchaseHandler final : public StoreBillingPurchaseHandler {
public:
    static constexpr const char* kStorePackage = "ir.mservices.market";
    // Subscribes and starts the billing at once (so it starts twice at start-up); a billing that
    // cannot start throws BillingStartError.
    MyketPurchaseHandler(std::shared_ptr<IBillingPlugin> billing, std::string publicKey);

private:
    void LogPurchasing() const override;
    void LogPurchaseFailed(const std::string& error) const override;
    void LogConsumeSucceeded(const BillingPurchase& purchase) const override;
    void LogConsumeFailed(const std::string& error) const override;
};
