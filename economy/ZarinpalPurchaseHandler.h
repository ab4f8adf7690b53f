#pragma once
// The web payment: a pack is paid on the payment server's page in the browser, which sends the
// player back into the app through one of two return links; the coordinator publishes them on
// the event broker and this adapter turns them into the purchase manager's success or failure.
// Adapters of earlier managers may still be alive for a moment: only an adapter whose payment
// is pending takes a return link, and it drops its callbacks after the one result. A return
// link with nothing pending is logged and dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/PurchaseHandler.h"
#include "engine/WeakRef.h"

class EventBroker;

class ZarinpalPurchaseHandler final : public PurchaseHandler, public WeakReferable {
public:
    ZarinpalPurchaseHandler();
    ~ZarinpalPurchaseHandler() override;

    void Purchase(std::shared_ptr<const ShopStoreItem> pack, SuccessCallback onSuccess,
                  FailureCallback onFailure) override;
    void InitializePurchasing() override {}
    void ConsumeProduct(const std::string& productId) override;
    void Shutdown() override;

    void PurchaseSuccessCallback(const SuccessPurchase& result);
    void PurchaseFailedCallback(const FailedPurchase& failure);

    // "{user id}_{sku}_{unix seconds}".
    [[nodiscard]] static std::string PaymentToken(const std::string& userId, const std::string& sku, int64_t unixSeconds);
    // The payment server's address for the pack, each value encoded for a query.
    [[nodiscard]] static std::string PaymentLink(const std::string& baseUrl, const std::string& token,
                                                 const std::string& sku, const std::string& successLink,
                                                 const std::string& errorLink);
    // Whole seconds since 1970 UTC; tests replace it.
    [[nodiscard]] static std::function<int64_t()>& UnixSeconds();

    std::string generatedToekn;
    [[nodiscard]] bool HasPending() const { return static_cast<bool>(shopStoreItem); }

private:
    void Unsubscribe();

    std::shared_ptr<EventBroker> eventBroker;
    std::shared_ptr<const ShopStoreItem> shopStoreItem;
    SuccessCallback onSuccess;
    FailureCallback onFailure;
};
