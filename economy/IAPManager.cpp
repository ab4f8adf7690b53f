/*
 * Runs real-money purchases from a queue, one at a time: TryPurchase queues, StartPurchase calls
 * the adapter, and the adapter's callbacks lead to Verify, VerifyAsync and AfterVerify, or to
 * ProcessFail. Each started purchase gets a number; running and runningEnded tell whether a
 * callback or resumed coroutine still concerns the current one. Success in AfterVerify and failure
 * in ProcessFail both set runningEnded, take out the callback and move the queue on. The
 * coroutines are static and hold a WeakRef, since the manager can go away while they wait.
 * CreditKept later retries what Keep stored.
 */
#include "economy/IAPManager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/network/RequestHandler.h"
#include "framework/platform/PlatformServices.h"
#include "sdk/billing/BillingPlugin.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"

namespace {

using json = nlohmann::ordered_json;

std::string ReasonName(PurchaseFailReason reason) {
    switch (reason) {
        case PurchaseFailReason::None: return "None";
        case PurchaseFailReason::WasntConsumedBefore: return "WasntConsumedBefore";
        case PurchaseFailReason::VerifyFail: return "VerifyFail";
        case PurchaseFailReason::PurchaseFailedHandler: return "PurchaseFailedHandler";
    }
    // Reached only by a value outside the enum, which then shows as its number: 9 gives "9".
    return std::to_string(static_cast<int32_t>(reason));
}

// A purchase as the log may show it: the token shortened.
std::string PurchaseJson(const SuccessPurchase& purchase) {
    return json{{"productId", purchase.productId},
                {"transactionID", ShortenedSecret(purchase.transactionID)},
                {"orderID", purchase.orderID}}
        .dump();
}

// The pack's price as a number; a text that is not wholly a number throws.
float Price(const ShopStoreItem& pack) {
    // stof stops at the first character it cannot use and reports how many it read: "4.99" reads 4
    // of 4 and passes, "12abc" reads 2 of 5 and is refused. A text with no leading number makes
    // stof itself throw.
    size_t used = 0;
    const float price = std::stof(pack.Cost.Price, &used);
    if (used != pack.Cost.Price.size()) throw std::invalid_argument("the price " + pack.Cost.Price + " is not a number");
    return price;
}

// The host of an address: between "scheme://" (and any user part) and the port or path.
std::string HostOf(const std::string& url) {
    const size_t start = url.find("://");
    if (start == std::string::npos) return {};
    const size_t from = start + 3;
    const size_t end = url.find_first_of(":/?#", from);
    std::string authority = url.substr(from, end == std::string::npos ? std::string::npos : end - from);
    return authority;
}

// Cuts at the first ? or #, so "a/b?c=1" gives "a/b"; a text with neither stays whole.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// Tells only Myket apart. VerifyAsync lets just the two store markets get this far, so the other
// name stands for Bazaar there.
std::string MarketName(Market market) { return market == Market::Myket ? "MYKET" : "VOR-GOLP"; }

bool IsStoreMarket(Market market) { return market == Market::Bazaar || market == Market::Myket; }

// Until the user data is there, the level is that of a default NakamaUserData, so the purchase
// analytics still get a number.
int32_t PlayerLevel(const NakamaManager* nakama) {
    return nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : NakamaUserData{}.Level;
}

// Holds the full transaction id, unlike PurchaseJson, because the crediting call needs it again;
// do not log this form. KeptPurchases, Keep and Forget read these key names, so a change here must
// be made there too.
json KeptJson(const IAPManager::KeptPurchase& kept) {
    return json{{"sku", kept.sku},
                {"product_id", kept.purchase.productId},
                {"transaction_id", kept.purchase.transactionID},
                {"order_id", kept.purchase.orderID},
                {"market", static_cast<int32_t>(kept.market)}};
}

// Replaces the whole stored list; an empty list removes the key. A failed save is only logged, so
// callers do not learn of it.
void SaveKept(const json& list) {
    auto& store = ProtectedStore::Shared();
    if (list.empty()) {
        store.DeleteKey(IAPManager::kKeptPurchasesKey);
    } else {
        store.SetString(IAPManager::kKeptPurchasesKey, list.dump());
    }
    if (auto saved = store.Save(); !saved) GlobalLogger::LogError("IAP: the kept purchases could not be saved: " + saved.error);
}

json KeptList() {
    // Parsing runs with exceptions off: unreadable text gives a discarded value, which is not an
    // array and so counts as an empty list.
    auto list = json::parse(ProtectedStore::Shared().GetString(IAPManager::kKeptPurchasesKey, "[]"), nullptr, false);
    return list.is_array() ? list : json::array();
}

// Waits until the player is signed in with the socket up (back from the browser, the login
// may run again first). True when it is; false when the facade went away.
Task<bool> Connected(std::weak_ptr<NakamaManager> facade) {
    // The condition holds only a weak pointer, so waiting does not keep the facade alive. A facade
    // that is gone also ends the wait; without that test it would never finish.
    auto waiting = WaitUntil([facade] {
        auto nakama = facade.lock();
        return !nakama || (nakama->IsConnected && nakama->IsSocketConnected());
    });
    co_await waiting;
    co_return !facade.expired();
}

}  // namespace

IAPManager::IAPManager(std::unique_ptr<PurchaseHandler> adapter, Market market)
    : biManager(ServiceLocator::Find<BIManager>()),
      eventBroker(ServiceLocator::Find<EventBroker>()),
      nakamaManager(ServiceLocator::Find<NakamaManager>()),
      IAPMarket(market),
      handler(std::move(adapter)) {
    // Checked first because every later method uses the handler without a null test.
    if (!handler) throw std::invalid_argument("a purchase manager needs an adapter");
    eventBroker->AppGainedFocus.Assign(*this, &IAPManager::AppGainedFocus);
    handler->InitializePurchasing();
    GlobalLogger::Log("Initializing IAP Manager market : " + MemberName(market));
}

IAPManager::~IAPManager() {
    // Runs even when Shutdown was called before, so an adapter must bear being shut down twice.
    if (handler) handler->Shutdown();
}

// Drops the queued requests and the running purchase's callback without calling them: their
// callers hear no result.
void IAPManager::Shutdown() {
    handler->Shutdown();
    purchaseQueue.clear();
    donePurchase = nullptr;
}

std::string IAPManager::AppToken() { return DeploymentSettings::Shared().verifierAppToken; }

bool IAPManager::IsAllowedVerifierAddress(const std::string& url) {
    if (!url.starts_with("https://")) return false;
    const std::string host = HostOf(url);
    if (host.empty() || host.find('@') != std::string::npos) return false;
    return host == HostOf(DeploymentSettings::Shared().marketVerificationUrl);
}

// For example "com.vorlane.pemtar.gems_10" gives "gems_10"; an id without the prefix comes back
// unchanged.
std::string IAPManager::PackKey(const std::string& productId) {
    const std::string prefix = kProductPrefix;
    return productId.starts_with(prefix) ? productId.substr(prefix.size()) : productId;
}

void IAPManager::Track(const std::string& attribution) const {
    biManager->TrackAdTraceEvent(attribution);
    biManager->TrackMetrixEvent(attribution);
}

void IAPManager::TryPurchase(std::shared_ptr<const ShopStoreItem> pack, std::string location, DoneCallback done) {
    // A missing pack is neither queued nor reported through done.
    if (!pack) {
        GlobalLogger::LogWarning("IAP TryPurchase: no pack");
        return;
    }
    GlobalLogger::Log("Enqueued purchase request for " + pack->ToString());
    purchaseQueue.push_back({std::move(pack), std::move(location), std::move(done)});
    // While a purchase runs the request just waits; the end of that purchase calls
    // ProcessNextInQueue, which picks it up.
    if (!isProcessingQueue) ProcessNextInQueue();
}

// Call this only when no purchase is running, as it does not check. isProcessingQueue stays true
// from the first request until the queue is found empty, so a TryPurchase made inside a done
// callback only queues and cannot start a second purchase alongside.
void IAPManager::ProcessNextInQueue() {
    if (purchaseQueue.empty()) {
        isProcessingQueue = false;
        return;
    }
    isProcessingQueue = true;
    PurchaseRequest next = std::move(purchaseQueue.front());
    purchaseQueue.pop_front();
    StartPurchase(std::move(next));
}

void IAPManager::StartPurchase(PurchaseRequest request) {
    // All the state of the new purchase is set before the adapter is called, so that even a
    // callback made during that call finds its number, pack and callback in place.
    running = ++lastStarted;
    runningEnded = false;
    shopStoreItem = request.pack;
    donePurchase = std::move(request.done);
    Track("purchase_flag");
    biManager->GameAnalyticsDesign("Shop", "Step_2_PurchaseFlag");
    // An empty lastTransactionID means that no success has come yet; AppGainedFocus and
    // CheckAbandoned rely on it.
    lastTransactionID.reset();
    const uint64_t purchase = running;
    // The adapter may hold these callbacks for long, so they carry a weak reference and the
    // purchase's own number. A late answer to purchase 3 is then not mistaken for one to purchase
    // 4.
    auto self = WeakRef(this);
    handler->Purchase(
        request.pack,
        [self, purchase](const SuccessPurchase& result) {
            if (self) self->OnAdapterSuccess(purchase, result);
        },
        [self, purchase](const FailedPurchase& failure) {
            if (self) self->OnAdapterFailure(purchase, failure);
        });
}

void IAPManager::OnAdapterSuccess(uint64_t purchase, const SuccessPurchase& result) {
    if (purchase == running && !runningEnded) {
        Verify(result);
        return;
    }
    // The number leads back to the pack that was paid for, even when another pack is being bought
    // by now. The entry is erased before crediting starts, so a second success for the same number
    // is dropped.
    if (auto late = abandoned.find(purchase); late != abandoned.end()) {
        auto pack = late->second;
        abandoned.erase(late);
        FireAndForget(CreditLate(WeakRef(this), std::move(pack), result));
        return;
    }
    GlobalLogger::LogWarning("IAP: a success for a purchase that has ended is dropped " + PurchaseJson(result));
}

void IAPManager::OnAdapterFailure(uint64_t purchase, const FailedPurchase& failure) {
    // A payment that failed after all needs no late crediting, so its entry goes whether or not it
    // is the running one.
    abandoned.erase(purchase);
    if (purchase == running && !runningEnded) {
        ProcessFail(failure);
        return;
    }
    GlobalLogger::Log("IAP: a failure for a purchase that has ended is dropped: " + ReasonName(failure.PurchaseFailReason));
}

void IAPManager::FailRunning(uint64_t purchase, PurchaseFailReason reason, const std::string& why) {
    // Lets coroutines report a failure without checking first: after a wait their purchase may
    // have ended or given way to the next.
    if (purchase != running || runningEnded) return;
    GlobalLogger::LogWarning(why);
    ProcessFail(FailedPurchase{reason});
}

void IAPManager::ProcessFail(const FailedPurchase& failure) {
    if (runningEnded) {
        GlobalLogger::Log("IAP ProcessFail with no purchase running is ignored");
        return;
    }
    // Set before the callback runs, so a further failure reported from inside it is ignored and
    // the caller gets one result.
    runningEnded = true;
    lastTransactionID = ReasonName(failure.PurchaseFailReason);
    Track("purchase_fail");
    GlobalLogger::Log("IAP ProcessFail");
    GlobalLogger::Log(json{{"PurchaseFailReason", static_cast<int32_t>(failure.PurchaseFailReason)}}.dump());
    // The callback and pack are moved out first, leaving the members empty before the caller's
    // code runs.
    auto done = std::exchange(donePurchase, nullptr);
    auto pack = std::exchange(shopStoreItem, nullptr);
    // The callback may destroy this manager, so the weak reference is taken before it and tested
    // after it, before any member is touched.
    auto self = WeakRef(this);
    if (done) done(false, failure.PurchaseFailReason, pack);
    if (!self) return;
    // The adapter is started afresh after each failure. If that throws it is only logged, because
    // the queue must still move on; otherwise the waiting requests would be stuck.
    try {
        handler->InitializePurchasing();
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("IAP: the adapter did not start again: ") + e.what());
    }
    ProcessNextInQueue();
}

void IAPManager::Verify(const SuccessPurchase& purchase) {
    GlobalLogger::Log("IAP Verify " + PurchaseJson(purchase));
    biManager->GameAnalyticsDesign("Shop", "Step_3_MarketSuccess");
    // Marks that a success has arrived. From here on a return to the foreground no longer counts
    // the payment as abandoned, however long verification or the wait for a connection takes.
    lastTransactionID = purchase.transactionID;
    FireAndForget(VerifyAsync(WeakRef(this), running, purchase));
}

Task<void> IAPManager::VerifyAsync(WeakRef<IAPManager> self, uint64_t purchase, SuccessPurchase result) {
    // The coroutine is started with nobody awaiting it, so errors are caught here and turned into
    // a failed purchase; otherwise the caller would get no result and the queue would stop.
    try {
        const Market market = self->IAPMarket;
        // Web payments have no store receipt to post to the verifier, so they go straight to
        // crediting by the game server.
        if (market == Market::Website) {
            self->biManager->GameAnalyticsDesign("Shop", "Step_4_PurchaseVerified");
            GlobalLogger::Log("IAP Verify Market.ZarinPal " + PurchaseJson(result));
            auto crediting = AfterVerify(self, purchase, result);
            co_await std::move(crediting);
            co_return;
        }
        if (!IsStoreMarket(market)) {
            self->FailRunning(purchase, PurchaseFailReason::VerifyFail, "IAP Verify: no verification for market " + MemberName(market));
            co_return;
        }
        // With the switch off, a store purchase skips the verifier and the game server's answer
        // alone decides.
        if (!self->nakamaManager->UseVorlaneMarketVerification) {
            self->biManager->GameAnalyticsDesign("Shop", "Step_4_NoVerificationNeeded");
            auto crediting = AfterVerify(self, purchase, result);
            co_await std::move(crediting);
            co_return;
        }
        json body{{"package_name", "com.vorlane.pemtar"},
                  {"market_name", MarketName(market)},
                  {"transaction_id", result.transactionID},
                  {"sku", result.productId}};
        // The log gets a copy with the token shortened; the body itself carries the full token and
        // must not be logged.
        json logged = body;
        logged["transaction_id"] = ShortenedSecret(result.transactionID);
        GlobalLogger::LogWarning("Verify body : " + logged.dump());
        const std::string url = self->nakamaManager->VorlaneMarketVerificationURL;
        if (!IsAllowedVerifierAddress(url)) {
            self->FailRunning(purchase, PurchaseFailReason::VerifyFail,
                              "IAP Verify: receipts go only over https to the built-in verifier, not to " + WithoutQuery(url));
            co_return;
        }
        auto posting = RequestHandler::PostRest(url, body.dump(), AppToken(), "Token", {200, 201},
                                                RequestHandler::kDefaultTimeoutSeconds,
                                                DeploymentSettings::Shared().verifierCertificatesPem);
        const RequestResult answer = co_await std::move(posting);
        if (!self) co_return;
        GlobalLogger::LogWarning("Verify body : " + logged.dump() + " status : " + std::to_string(answer.StatusCode));
        if (answer.StatusCode == 200) {
            self->biManager->GameAnalyticsDesign("Shop", "Step_4_PurchaseVerified");
            auto crediting = AfterVerify(self, purchase, result);
            co_await std::move(crediting);
            co_return;
        }
        // FailRunning calls the caller's callback, which may destroy the manager, so the analytics
        // service is held separately for the event sent afterwards.
        auto analytics = self->biManager;
        // 409 means this receipt was verified before but the product was left unconsumed. It is
        // consumed now, and this purchase ends as failed without crediting the pack.
        if (answer.StatusCode == 409) {
            self->Consume(market, result.productId);
            self->FailRunning(purchase, PurchaseFailReason::WasntConsumedBefore, "IAP Verify: verified before, now consumed");
        } else {
            self->FailRunning(purchase, PurchaseFailReason::VerifyFail,
                              "IAP Verify: the verifier answered " + std::to_string(answer.StatusCode));
        }
        analytics->GameAnalyticsDesign("Investigate", "Purchase Fail", RequestHandler::StatusCodeName(answer.StatusCode));
    } catch (const std::exception& e) {
        if (self) self->FailRunning(purchase, PurchaseFailReason::VerifyFail, std::string("IAP Verify failed: ") + e.what());
    }
}

Task<void> IAPManager::AfterVerify(WeakRef<IAPManager> self, uint64_t purchase, SuccessPurchase result) {
    const Market market = self->IAPMarket;
    // Own copy of the pack: the member is cleared when the purchase ends, while this coroutine
    // still needs it after its waits.
    std::shared_ptr<const ShopStoreItem> pack = self->shopStoreItem;
    if (!pack) {
        self->FailRunning(purchase, PurchaseFailReason::VerifyFail, "IAP Verify: no pack to credit");
        co_return;
    }
    // Built before anything can throw, so that the handler at the end has the whole record to
    // store.
    KeptPurchase kept{pack->Cost.Sku, result, market};
    try {
        if (market == Market::Website) {
            // The payment page was open in the browser, so the connection may have dropped;
            // crediting waits until it is back.
            auto waiting = Connected(self->nakamaManager);
            co_await std::move(waiting);
            if (!self) co_return;
        }
        GlobalLogger::Log("IAP Verify");
        GlobalLogger::Log(PurchaseJson(result));
        // A price that is not a number throws before the server is asked. The purchase is then
        // kept, and the retry needs only the sku and the receipt, not the price.
        const float price = Price(*pack);
        if (pack->Reward.Currencies.empty()) throw std::runtime_error("the pack's reward lists no currency");
        const CurrencyData first = pack->Reward.Currencies.front();
        auto analytics = self->biManager;
        auto& settings = StoredSettings::Shared();
        // The stored flag makes the first-purchase events go out once for these settings. It is
        // set before the server answers, so it records a payment and not a crediting.
        if (!settings.HasKey(kHasPurchasedKey)) {
            settings.SetInt(kHasPurchasedKey, 1);
            if (auto saved = settings.Save(); !saved) GlobalLogger::LogError("IAP: HAS_PURCHASED not saved: " + saved.error);
            self->Track("first_purchase_flag");
            analytics->FirebaseCostumeEvent("first_purchase_flag");
        }
        analytics->TrackAdTracePurchaseEvent("purchase_success", price, result.transactionID);
        analytics->TrackMetrixPurchaseEvent("purchase_success", price);
        for (const auto& currency : pack->Reward.Currencies) {
            if (currency.CurrencyType == CurrencyType::Coin || currency.CurrencyType == CurrencyType::Gem) {
                analytics->GameAnalyticsResource(true, currency.CurrencyType, currency.Amount, "Purchase", true, "");
            }
        }
        StatusTriple status;
        std::string unsent;
        // An exception from the call becomes text in unsent, so that a refusal and a failed call
        // share the ending below; only a refusal has a status to report to analytics.
        try {
            auto crediting = self->nakamaManager->ProcessShopStoreItem(pack->Cost.Sku, result);
            status = co_await std::move(crediting);
        } catch (const std::exception& e) {
            unsent = e.what();
        }
        if (!self) co_return;
        if (unsent.empty() && status.success) {
            analytics->GameAnalyticsDesign("Shop", "Step_5_NakamaVerified");
            // Consumed only after the server has credited the pack: an unconsumed product is what
            // a later retry still has to settle.
            self->Consume(market, result.productId);
            const std::string key = PackKey(pack->Cost.Sku);
            analytics->GameAnalyticsDesign("Purchase", MemberName(first.CurrencyType), key,
                                           std::to_string(PlayerLevel(self->nakamaManager.get())));
            analytics->GameAnalyticsPurchase(price, "Purchase", key);
            analytics->FirebasePurchase(price, key, result.transactionID);
            // The pack is credited and consumed by now, but a purchase that ended meanwhile has
            // already given its result and must not give a second one.
            if (purchase != self->running || self->runningEnded) co_return;
            self->runningEnded = true;
            auto done = std::exchange(self->donePurchase, nullptr);
            self->shopStoreItem.reset();
            if (done) done(true, PurchaseFailReason::None, pack);
            // The callback may have destroyed the manager, hence the new test.
            if (self) self->ProcessNextInQueue();
            co_return;
        }
        if (unsent.empty()) {
            analytics->GameAnalyticsDesign("Investigate", "Purchase Fail", "NakamaFailed",
                                           RequestHandler::StatusCodeName(status.code), status.message);
            GlobalLogger::Log("IAP Verify,  nakama rpc not succeded, fialed");
        }
        // Stored before FailRunning, which runs the caller's code and starts the next purchase;
        // the paid receipt is on record whatever happens there.
        Keep(kept);
        self->FailRunning(purchase, PurchaseFailReason::VerifyFail,
                          unsent.empty() ? "IAP: the server refused the crediting; kept for the next login"
                                         : "IAP: the crediting could not be sent (" + unsent + "); kept for the next login");
    } catch (const std::exception& e) {
        // Keep is static, so this works even when the manager is gone. A throw after the server
        // has credited also lands here; CreditKept then takes a 409 answer as settled.
        Keep(kept);
        if (self) self->FailRunning(purchase, PurchaseFailReason::VerifyFail, std::string("IAP crediting failed: ") + e.what());
    }
}

Task<void> IAPManager::CreditLate(WeakRef<IAPManager> self, std::shared_ptr<const ShopStoreItem> pack,
                                  SuccessPurchase result) {
    GlobalLogger::Log("IAP: a web payment given up as abandoned came back paid " + PurchaseJson(result));
    // The market is fixed as Website because only web payments are entered in abandoned, by
    // CheckAbandoned.
    KeptPurchase kept{pack->Cost.Sku, result, Market::Website};
    try {
        auto waiting = Connected(self->nakamaManager);
        const bool connected = co_await std::move(waiting);
        // Without the manager or the connection the payment is stored for CreditKept instead of
        // being lost.
        if (!self || !connected) {
            Keep(kept);
            co_return;
        }
        auto crediting = self->nakamaManager->ProcessShopStoreItem(pack->Cost.Sku, result);
        const StatusTriple status = co_await std::move(crediting);
        if (!status.success) {
            GlobalLogger::LogWarning("IAP: the late web payment was not credited; kept for the next login");
            Keep(kept);
            co_return;
        }
        // The purchase's callback was already used when it was given up, so the player learns of
        // the crediting from a toast, if a coordinator exists.
        if (auto* coordinator = ClientCoordinator::Instance()) {
            coordinator->CreateToastMsg("پرداختت تأیید شد و " + GameExtensions::ToStringFarsiItemName(*pack) +
                                        " به حسابت اضافه شد");
        }
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("IAP: the late web payment could not be credited: ") + e.what());
        Keep(kept);
    }
}

void IAPManager::AppGainedFocus() {
    if (IAPMarket != Market::Website) return;
    // Nothing to give up when no purchase was ever started, when the last one has ended, or when
    // its success has arrived.
    if (running == 0 || runningEnded || lastTransactionID) return;
    FireAndForget(CheckAbandoned(WeakRef(this), running));
}

Task<void> IAPManager::CheckAbandoned(WeakRef<IAPManager> self, uint64_t purchase) {
    co_await DelayRealtime(DeploymentSettings::Shared().webPaymentReturnGraceSeconds);
    // Everything is tested again after the delay, since the link may have come or the next
    // purchase begun. Several focus events can start several checks; the first to end the purchase
    // makes the others stop here.
    if (!self || purchase != self->running || self->runningEnded || self->lastTransactionID) co_return;
    // Must come before ProcessFail, which clears shopStoreItem and may start the next request.
    self->abandoned[purchase] = self->shopStoreItem;
    // Reported as not successful with reason None, which sets giving up apart from a real failure.
    self->ProcessFail(FailedPurchase{PurchaseFailReason::None});
}

void IAPManager::Consume(Market market, const std::string& productId) {
    // A kept purchase may come from another market than the one in use now. It is then consumed
    // through that store's own billing; a web payment has none, so nothing is done.
    if (market == IAPMarket) {
        handler->ConsumeProduct(productId);
        return;
    }
    auto& platform = PlatformServices::Shared();
    auto billing = market == Market::Bazaar ? platform.bazaarBilling : market == Market::Myket ? platform.myketBilling : nullptr;
    if (billing) billing->ConsumeProduct(productId);
}

std::vector<IAPManager::KeptPurchase> IAPManager::KeptPurchases() {
    std::vector<KeptPurchase> kept;
    for (const auto& entry : KeptList()) {
        if (!entry.is_object()) continue;
        KeptPurchase purchase;
        purchase.sku = entry.value("sku", "");
        purchase.purchase = {entry.value("product_id", ""), entry.value("transaction_id", ""), entry.value("order_id", "")};
        const int32_t market = entry.value("market", 0);
        // The range is checked before the cast, as the number comes from storage. An entry without
        // a market reads as 0. A skipped entry is not credited but stays in the store.
        if (market < 0 || market > static_cast<int32_t>(Market::Website)) continue;
        purchase.market = static_cast<Market>(market);
        kept.push_back(std::move(purchase));
    }
    return kept;
}

void IAPManager::Keep(KeptPurchase kept) {
    json list = KeptList();
    // One entry per transaction: keeping the same receipt twice leaves the list as it was.
    for (const auto& entry : list) {
        if (entry.is_object() && entry.value("transaction_id", "") == kept.purchase.transactionID) return;
    }
    list.push_back(KeptJson(kept));
    SaveKept(list);
    GlobalLogger::Log("IAP: kept " + PurchaseJson(kept.purchase) + " to credit after the next login");
}

void IAPManager::Forget(const std::string& transactionID) {
    json list = KeptList();
    json rest = json::array();
    for (const auto& entry : list) {
        // Entries that are not objects are carried over unchanged; only those with this
        // transaction id go.
        if (!entry.is_object() || entry.value("transaction_id", "") != transactionID) rest.push_back(entry);
    }
    SaveKept(rest);
}

Task<void> IAPManager::CreditKeptPurchases() { return CreditKept(WeakRef(this)); }

Task<void> IAPManager::CreditKept(WeakRef<IAPManager> self) {
    // A second login during a running pass returns at once; otherwise both passes would send the
    // same receipts.
    if (!self || self->creditingKept) co_return;
    self->creditingKept = true;
    // Loops over a copy read at the start, so Forget can rewrite the stored list meanwhile.
    for (const KeptPurchase& kept : KeptPurchases()) {
        StatusTriple status;
        try {
            auto crediting = self->nakamaManager->ProcessShopStoreItem(kept.sku, kept.purchase);
            status = co_await std::move(crediting);
        } catch (const std::exception& e) {
            GlobalLogger::LogWarning(std::string("IAP: a kept purchase could not be credited now: ") + e.what());
            // A call that throws ends the pass, and the remaining entries wait for the next login.
            // A refusal, by contrast, only moves on to the next entry.
            break;
        }
        if (!self) co_return;
        // 409: the server credited this transaction before; only the consume was missing.
        if (status.success || status.code == 409) {
            GlobalLogger::Log("IAP: a kept purchase is credited " + PurchaseJson(kept.purchase));
            // Consume comes before Forget: if the app stops between the two, the entry is still
            // stored and the next login can repeat the consume.
            self->Consume(kept.market, kept.purchase.productId);
            Forget(kept.purchase.transactionID);
        } else {
            GlobalLogger::LogWarning("IAP: a kept purchase is still refused (" + std::to_string(status.code) + "), kept");
        }
    }
    if (self) self->creditingKept = false;
}
