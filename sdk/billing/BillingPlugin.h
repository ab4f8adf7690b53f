#pragma once
// The billing of an app store, as the game sees it: started with the store's public key, asked
// to buy and to consume a product id, and four events that report back on the main thread. One
// plugin exists per store for the whole process; several adapters may listen to it over time,
// and each must ignore what it did not ask for.
#include <stdexcept>
#include <string>

#include "engine/Event.h"

// A purchase the store has completed: its product id and the store's purchase token.
struct BillingPurchase {
    std::string productId;
    std::string purchaseToken;

    // {"productId": ..., "purchaseToken": <shortened>}: tokens reach logs only shortened.
    [[nodiscard]] std::string ToString() const;
};

// The billing could not start (the store app refuses, the key is malformed).
struct BillingStartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class IBillingPlugin {
public:
    virtual ~IBillingPlugin() = default;
    // Starts, or starts again, with the store's billing public key; throws BillingStartError.
    virtual void Initialize(const std::string& publicKey) = 0;
    // Asks the store to sell the product; one of the purchase events follows.
    virtual void Purchase(const std::string& productId) = 0;
    // Tells the store the product was delivered; one of the consume events follows.
    virtual void ConsumeProduct(const std::string& productId) = 0;

    Event<const BillingPurchase&> purchaseSucceeded;
    Event<const std::string&> purchaseFailed;  // the store's error text
    Event<const BillingPurchase&> consumeSucceeded;
    Event<const std::string&> consumeFailed;  // the store's error text
};

// A token or transaction id as logs may show it: its first six characters and its length.
[[nodiscard]] std::string ShortenedSecret(const std::string& value);
