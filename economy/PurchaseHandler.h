#pragma once
// The contract between the purchase manager and one way of paying for a pack: the billing of an
// app store, or the web payment page. The manager starts the payment, restarts the service after
// a failure and consumes a delivered product; the adapter answers a payment through exactly one
// of the two callbacks it was given, once.
#include <functional>
#include <memory>
#include <string>

#include "economy/FailedPurchase.h"
#include "economy/StoreItem.h"
#include "economy/SuccessPurchase.h"

class PurchaseHandler {
public:
    using SuccessCallback = std::function<void(const SuccessPurchase&)>;
    using FailureCallback = std::function<void(const FailedPurchase&)>;

    virtual ~PurchaseHandler() = default;
    virtual void Purchase(std::shared_ptr<const ShopStoreItem> pack, SuccessCallback onSuccess,
                          FailureCallback onFailure) = 0;
    virtual void InitializePurchasing() = 0;
    virtual void ConsumeProduct(const std::string& productId) = 0;
    // The adapter's manager is dropped or replaced: from now on it hears nothing and answers nothing.
    virtual void Shutdown() = 0;
};
