/*
 * Renders a purchase as JSON text for logs, passing its token through ShortenedSecret first.
 */
#include "sdk/billing/BillingPlugin.h"

#include <nlohmann/json.hpp>

std::string ShortenedSecret(const std::string& value) {
    constexpr size_t kShown = 6;
    // Short values are starred out entirely: "abc" gives "***", while "abcdefgh" gives
    // "abcdef…(8)".
    if (value.size() <= kShown) return std::string(value.size(), '*');
    return value.substr(0, kShown) + "…(" + std::to_string(value.size()) + ")";
}

std::string BillingPurchase::ToString() const {
    return nlohmann::ordered_json{{"productId", productId}, {"purchaseToken", ShortenedSecret(purchaseToken)}}.dump();
}
