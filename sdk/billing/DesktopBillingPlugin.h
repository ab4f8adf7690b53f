#pragma once
// The desktop's store billing: a purchase waits on an in-game store sheet where the player pays,
// cancels or makes it fail. A payment gives a fresh purchase token; purchases not yet consumed
// are kept in a file of the data folder (one per store), so a product bought and never
// delivered stays owned across runs, as in a real store, and cannot be bought again until it is
// consumed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/StoredSettings.h"
#include "sdk/billing/BillingPlugin.h"

class DesktopBillingPlugin final : public IBillingPlugin {
public:
    // `storeName` names the store in log lines and the sheet; `file` keeps the unconsumed
    // purchases (an empty path keeps them in memory only).
    DesktopBillingPlugin(std::string storeName, std::filesystem::path file);

    void Initialize(const std::string& publicKey) override;
    void Purchase(const std::string& productId) override;
    void ConsumeProduct(const std::string& productId) override;

    // Raised with the product id when a purchase waits for the sheet. Without a listener the
    // purchase fails at once.
    Event<const std::string&> sheetRequested;

    [[nodiscard]] const std::string& StoreName() const { return storeName; }
    [[nodiscard]] std::optional<std::string> Pending() const { return pending; }
    // The sheet's three answers; each ends the waiting purchase, and does nothing without one.
    void Pay();
    void Cancel();
    void Fail();

    // The unconsumed purchases, oldest first.
    [[nodiscard]] std::vector<BillingPurchase> Unconsumed() const;

private:
    std::string storeName;
    StoredSettings owned;  // product id -> purchase token
    bool started = false;
    std::optional<std::string> pending;
};
