/*
 * Carries the reason for a failed purchase as a single value, None by default.
 */
#pragma once
// What a failed purchase reports.
#include <cstdint>

enum class PurchaseFailReason : int32_t { None = 0, WasntConsumedBefore = 1, VerifyFail = 2, PurchaseFailedHandler = 3 };

// The leading :: is needed because the field has the same name as its enum.
struct FailedPurchase {
    ::PurchaseFailReason PurchaseFailReason = ::PurchaseFailReason::None;
};
