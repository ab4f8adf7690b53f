#pragma once
// The purchase manager: sells coin and gem packs for real money, one purchase at a time. A pack
// is paid through the adapter it was made with (store billing or the web payment page), the
// store's receipt is checked with the verifier, the game server credits the pack, the store
// consumes the product, and the caller hears the result, once, with analytics at each step.
//
// Every purchase that starts ends exactly once: with its result to the caller, and by starting
// the next queued request. An error inside verification or crediting ends it as VerifyFail. A
// paid purchase the server did not credit (refused, or the call failed) is kept in the protected
// store, left unconsumed, and credited again after the next login; it is consumed only then.
//
// A web payment left without a return link counts as abandoned when the app comes back to the
// foreground and no link has come within the return grace time; a success link that comes
// later is still credited for the pack it was opened for and shown in a toast, without a second
// result to the caller.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/FailedPurchase.h"
#include "economy/PurchaseHandler.h"
#include "economy/StoreItem.h"
#include "economy/SuccessPurchase.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/IService.h"
#include "framework/settings/Market.h"

class BIManager;
class EventBroker;
class NakamaManager;

class IAPManager final : public IService, public WeakReferable {
public:
    using DoneCallback = std::function<void(bool success, PurchaseFailReason reason,
                                            std::shared_ptr<const ShopStoreItem> pack)>;
    struct PurchaseRequest {
        std::shared_ptr<const ShopStoreItem> pack;
        std::string location;  // the calling screen ("ShopPage", "Popup_DynamicShopOffer")
        DoneCallback done;
    };
    // A paid purchase waiting to be credited.
    struct KeptPurchase {
        std::string sku;
        SuccessPurchase purchase;
        Market market = Market::Bazaar;
    };

    static constexpr const char* kHasPurchasedKey = "HAS_PURCHASED";
    static constexpr const char* kKeptPurchasesKey = "KEPT-PURCHASES";
    static constexpr const char* kProductPrefix = "com.vorlane.pemtar.";

    // Finds the services, takes the focus event, starts the adapter. An adapter that cannot
    // start throws (the market choice falls back to web payment then).
    IAPManager(std::unique_ptr<PurchaseHandler> handler, Market market);
    ~IAPManager() override;

    void TryPurchase(std::shared_ptr<const ShopStoreItem> pack, std::string location, DoneCallback done);
    void ProcessNextInQueue();
    void ProcessFail(const FailedPurchase& failure);
    void Verify(const SuccessPurchase& purchase);
    void AppGainedFocus();
    // Credits the kept purchases again; run after each login. Completes when all were tried.
    [[nodiscard]] Task<void> CreditKeptPurchases();
    void Shutdown() override;

    // The verifier's app token (a build setting).
    [[nodiscard]] static std::string AppToken();
    // Whether receipts may go to `url`: https, to the built-in verifier's host.
    [[nodiscard]] static bool IsAllowedVerifierAddress(const std::string& url);
    // The product id without "com.vorlane.pemtar.".
    [[nodiscard]] static std::string PackKey(const std::string& productId);
    [[nodiscard]] static std::vector<KeptPurchase> KeptPurchases();

    std::shared_ptr<BIManager> biManager;
    std::shared_ptr<EventBroker> eventBroker;
    std::shared_ptr<NakamaManager> nakamaManager;
    Market IAPMarket;
    std::shared_ptr<const ShopStoreItem> shopStoreItem;
    DoneCallback donePurchase;
    std::deque<PurchaseRequest> purchaseQueue;
    bool isProcessingQueue = false;
    std::optional<std::string> lastTransactionID;

    [[nodiscard]] PurchaseHandler& Handler() const { return *handler; }

private:
    void StartPurchase(PurchaseRequest request);
    void OnAdapterSuccess(uint64_t purchase, const SuccessPurchase& result);
    void OnAdapterFailure(uint64_t purchase, const FailedPurchase& failure);
    // Ends the running purchase `purchase` as failed, when it still runs.
    void FailRunning(uint64_t purchase, PurchaseFailReason reason, const std::string& why);
    void Consume(Market market, const std::string& productId);
    void Track(const std::string& attribution) const;

    static Task<void> VerifyAsync(WeakRef<IAPManager> self, uint64_t purchase, SuccessPurchase result);
    static Task<void> AfterVerify(WeakRef<IAPManager> self, uint64_t purchase, SuccessPurchase result);
    static Task<void> CreditLate(WeakRef<IAPManager> self, std::shared_ptr<const ShopStoreItem> pack,
                                 SuccessPurchase result);
    static Task<void> CheckAbandoned(WeakRef<IAPManager> self, uint64_t purchase);
    static Task<void> CreditKept(WeakRef<IAPManager> self);
    static void Keep(KeptPurchase kept);
    static void Forget(const std::string& transactionID);

    std::unique_ptr<PurchaseHandler> handler;
    uint64_t running = 0;      // the number of the running purchase; 0: none
    uint64_t lastStarted = 0;  // the numbers given so far
    bool runningEnded = true;  // the running purchase has given its result
    bool creditingKept = false;
    // Web payments given up as abandoned, by number: a late success link still credits them.
    std::map<uint64_t, std::shared_ptr<const ShopStoreItem>> abandoned;
};
