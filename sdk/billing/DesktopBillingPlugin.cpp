/*
 * Plays the store for one purchase at a time. Purchase puts the product id in `pending` and raises
 * sheetRequested; Pay, Cancel or Fail then takes it out and raises the outcome. A paid product
 * moves into `owned` with its token and stays there until ConsumeProduct removes it. Purchase is
 * refused until Initialize has succeeded.
 */
#include "sdk/billing/DesktopBillingPlugin.h"

#include <random>
#include <utility>

#include "engine/Console.h"

namespace {

// 32 hexadecimal characters from the system's random source, as store tokens are opaque.
std::string FreshToken() {
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string token;
    // Each draw gives one digit: a remainder of 11 picks 'b'.
    for (int i = 0; i < 32; ++i) token += kDigits[device() % 16];
    return token;
}

}  // namespace

// `this->storeName` is the member, filled before `owned` because it is declared first; the plain
// name would be the parameter, already moved from.
DesktopBillingPlugin::DesktopBillingPlugin(std::string storeName, std::filesystem::path file)
    : storeName(std::move(storeName)), owned(std::move(file), "Billing " + this->storeName) {}

void DesktopBillingPlugin::Initialize(const std::string& publicKey) {
    if (publicKey.empty()) throw BillingStartError(storeName + " billing needs its public key");
    started = true;
    Console::Info("Billing " + storeName + ": started");
}

void DesktopBillingPlugin::Purchase(const std::string& productId) {
    if (!started) {
        purchaseFailed.Raise("billing not started");
        return;
    }
    if (pending) {
        purchaseFailed.Raise("another purchase is in progress");
        return;
    }
    if (owned.HasKey(productId)) {
        purchaseFailed.Raise("ITEM_ALREADY_OWNED");
        return;
    }
    if (sheetRequested.ListenerCount() == 0) {
        purchaseFailed.Raise("no store sheet to pay on");
        return;
    }
    // Set before the event, so a listener that answers at once with Pay, Cancel or Fail finds the
    // purchase waiting.
    pending = productId;
    sheetRequested.Raise(productId);
}

void DesktopBillingPlugin::Pay() {
    if (!pending) return;
    // `pending` is emptied before any event, so a handler may start the next purchase and a
    // repeated Pay does nothing.
    BillingPurchase purchase{*std::exchange(pending, std::nullopt), FreshToken()};
    owned.SetString(purchase.productId, purchase.purchaseToken);
    if (auto saved = owned.Save(); !saved) Console::Error("Billing " + storeName + ": the purchase could not be kept on disk" + ": " + saved.error);
    purchaseSucceeded.Raise(purchase);
}

void DesktopBillingPlugin::Cancel() {
    if (!pending) return;
    pending.reset();
    purchaseFailed.Raise("USER_CANCELED");
}

void DesktopBillingPlugin::Fail() {
    if (!pending) return;
    pending.reset();
    purchaseFailed.Raise("BILLING_UNAVAILABLE");
}

void DesktopBillingPlugin::ConsumeProduct(const std::string& productId) {
    if (!owned.HasKey(productId)) {
        consumeFailed.Raise("ITEM_NOT_OWNED " + productId);
        return;
    }
    // Built before the delete, as the success event still carries the token.
    BillingPurchase purchase{productId, owned.GetString(productId)};
    owned.DeleteKey(productId);
    if (auto saved = owned.Save(); !saved) Console::Error("Billing " + storeName + ": the consume could not be kept on disk" + ": " + saved.error);
    consumeSucceeded.Raise(purchase);
}

std::vector<BillingPurchase> DesktopBillingPlugin::Unconsumed() const {
    std::vector<BillingPurchase> purchases;
    for (const auto& [key, value] : owned.Values()) {
        if (const auto* token = std::get_if<std::string>(&value)) purchases.push_back({key, *token});
    }
    return purchases;
}
