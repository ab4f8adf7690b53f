#pragma once
// A store billing for tests, scripted by the test: it records every call and answers a purchase
// or a consume only when told to (or at once, by its script).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/billing/BillingPlugin.h"

class FakeBillingPlugin final : public IBillingPlugin {
public:
    void Initialize(const std::string& publicKey) override;
    void Purchase(const std::string& productId) override;
    void ConsumeProduct(const std::string& productId) override;

    // Set: Initialize throws BillingStartError with this text.
    std::optional<std::string> startError;
    // Set: called by Purchase (after it is recorded) to answer it, e.g. with SucceedLast().
    std::function<void(FakeBillingPlugin&, const std::string& productId)> onPurchase;
    // Consumes are answered at once: refused with this text when set, else succeeded.
    std::optional<std::string> consumeError;

    std::vector<std::string> startedWithKeys;
    std::vector<std::string> purchases;  // product ids, in order
    std::vector<std::string> consumes;   // product ids, in order

    // Answers for the last purchase asked.
    void SucceedLast(const std::string& purchaseToken);
    void FailLast(const std::string& error = "USER_CANCELED");
};
