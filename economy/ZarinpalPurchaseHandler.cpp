/*
 * Sends a shop pack to a web payment page and takes the outcome as an event. Purchase stores the
 * pack and callbacks, builds a link carrying a token and two return links, and opens it outside
 * the app; later a success or failure event from the broker ends the payment. The stored pack
 * doubles as the pending mark, so both event handlers test it first and clear it before calling
 * out.
 */
#include "economy/ZarinpalPurchaseHandler.h"

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/platform/PlatformServices.h"
#include "sdk/billing/BillingPlugin.h"
#include "sdk/nakama/UrlEncoding.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"

namespace {

// Used for the log only: the transaction id is shortened here, while the success callback receives
// it in full.
std::string ResultJson(const SuccessPurchase& result) {
    return nlohmann::ordered_json{{"productId", result.productId},
                                  {"transactionID", ShortenedSecret(result.transactionID)},
                                  {"orderID", result.orderID}}
        .dump();
}

std::string FailureJson(const FailedPurchase& failure) {
    return nlohmann::ordered_json{{"PurchaseFailReason", static_cast<int32_t>(failure.PurchaseFailReason)}}.dump();
}

// The address up to its query, for the log: the token names the player.
std::string Loggable(const std::string& link) { return link.substr(0, link.find('?')) + "?…"; }

}  // namespace

// The broker must already be registered with the service locator, because the constructor body
// uses it at once.
ZarinpalPurchaseHandler::ZarinpalPurchaseHandler() : eventBroker(ServiceLocator::Find<EventBroker>()) {
    generatedToekn = "";
    eventBroker->ZarinpalPurchaseSuccess.Add(*this, &ZarinpalPurchaseHandler::PurchaseSuccessCallback);
    eventBroker->ZarinpalPurchaseFailed.Add(*this, &ZarinpalPurchaseHandler::PurchaseFailedCallback);
}

ZarinpalPurchaseHandler::~ZarinpalPurchaseHandler() { Unsubscribe(); }

// Letting go of the broker makes a second call return early, so Shutdown followed by the
// destructor removes the handlers once.
void ZarinpalPurchaseHandler::Unsubscribe() {
    if (!eventBroker) return;
    eventBroker->ZarinpalPurchaseSuccess.Remove(*this, &ZarinpalPurchaseHandler::PurchaseSuccessCallback);
    eventBroker->ZarinpalPurchaseFailed.Remove(*this, &ZarinpalPurchaseHandler::PurchaseFailedCallback);
    eventBroker.reset();
}

// A pending payment is forgotten without calling either callback, and with the handlers removed a
// later return link no longer reaches this object.
void ZarinpalPurchaseHandler::Shutdown() {
    Unsubscribe();
    shopStoreItem.reset();
    onSuccess = nullptr;
    onFailure = nullptr;
}

// Returns a reference to one shared function, so assigning to it changes the clock for the whole
// process. Reading the time therefore takes two calls: the first gets the function, the second
// runs it.
std::function<int64_t()>& ZarinpalPurchaseHandler::UnixSeconds() {
    static std::function<int64_t()> now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    return now;
}

// User "u1", sku "gems_10" and second 1700000000 give "u1_gems_10_1700000000". Underscores inside
// the parts are not escaped, so splitting at each one would give four pieces here, not three.
std::string ZarinpalPurchaseHandler::PaymentToken(const std::string& userId, const std::string& sku,
                                                  int64_t unixSeconds) {
    return userId + "_" + sku + "_" + std::to_string(unixSeconds);
}

std::string ZarinpalPurchaseHandler::PaymentLink(const std::string& baseUrl, const std::string& token,
                                                 const std::string& sku, const std::string& successLink,
                                                 const std::string& errorLink) {
    // The return links may hold their own "?" and "&". Encoding turns "&" into "%26"; left bare,
    // it would end the deep_link value early and start a new parameter. The base address is joined
    // as it is, so one ending in a slash would give a double slash.
    return baseUrl + "/v1/api/pay/zarinpal?token=" + PercentEncode(token) + "&package_name=" +
           PercentEncode("com.vorlane.pemtar") + "&market_name=" + PercentEncode("OFF_TW_ZARINPAL") +
           "&sku=" + PercentEncode(sku) + "&deep_link=" + PercentEncode(successLink) +
           "&error_deep_link=" + PercentEncode(errorLink);
}

void ZarinpalPurchaseHandler::Purchase(std::shared_ptr<const ShopStoreItem> pack, SuccessCallback success,
                                       FailureCallback failure) {
    GlobalLogger::Log("ZarinpalPurchaseHandler Purchase  shopStoreItem : " + (pack ? pack->ToString() : "null") + ": ");
    GlobalLogger::Log("Purchasing with Zarinpal");
    auto* coordinator = ClientCoordinator::Instance();
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    // Each test guards the next: the user data is read only when the manager exists, and the id
    // only when the user data does. A true result is what allows the id to be dereferenced for the
    // token.
    const bool hasUser = nakama && nakama->selfNakamaUserData && nakama->selfNakamaUserData->UserID;
    // Checked before any member changes, so a refused call leaves an earlier pending payment and
    // its callbacks as they were.
    if (!pack || !coordinator || !hasUser) {
        GlobalLogger::LogWarning("ZarinpalPurchaseHandler: no pack, coordinator or signed-in player to pay for");
        if (failure) failure(FailedPurchase{PurchaseFailReason::PurchaseFailedHandler});
        return;
    }
    // Setting the pack makes the payment pending. This comes before the browser opens, so that a
    // return event finds the pack and its callbacks in place.
    shopStoreItem = pack;
    onSuccess = std::move(success);
    onFailure = std::move(failure);
    const std::string successLink = coordinator->GenerateDeepLinkUrl(DeepLinkType::ZarinpalSuccess);
    const std::string errorLink = coordinator->GenerateDeepLinkUrl(DeepLinkType::ZarinpalFail);
    generatedToekn = PaymentToken(*nakama->selfNakamaUserData->UserID, pack->Cost.Sku, UnixSeconds()());
    const std::string link = PaymentLink(DeploymentSettings::Shared().PaymentServerBaseUrl(nakama->connection), generatedToekn,
                                         pack->Cost.Sku, successLink, errorLink);
    GlobalLogger::Log("ZarinpalPurchaseHandler Purchase purchaseUrl : " + Loggable(link));
    PlatformServices::Shared().externalApps->OpenURL(link);
}

void ZarinpalPurchaseHandler::PurchaseSuccessCallback(const SuccessPurchase& result) {
    GlobalLogger::Log("ZarinpalPurchaseHandler PurchaseSuccessCallback : " + ResultJson(result));
    if (!shopStoreItem) {
        GlobalLogger::LogWarning("ZarinpalPurchaseHandler: a success link with no payment pending is dropped");
        return;
    }
    GlobalLogger::Log("Zarinpal Purchase Success");
    SuccessPurchase purchase = result;
    // The sku of the pending pack replaces the product id from the return link, so the caller
    // hears of the pack it asked for whatever the link named. It must be copied before the pack is
    // released on the next line; the transaction and order ids pass through unchanged.
    purchase.productId = shopStoreItem->Cost.Sku;
    shopStoreItem.reset();
    onFailure = nullptr;
    // Everything pending is cleared by now, so the callback may start a new payment without having
    // it wiped afterwards.
    if (auto success = std::exchange(onSuccess, nullptr)) success(purchase);
}

void ZarinpalPurchaseHandler::PurchaseFailedCallback(const FailedPurchase& failure) {
    GlobalLogger::Log("ZarinpalPurchaseHandler PurchaseFailedCallback : " + FailureJson(failure));
    if (!shopStoreItem) {
        GlobalLogger::LogWarning("ZarinpalPurchaseHandler: an error link with no payment pending is dropped");
        return;
    }
    // Mirrors the success path: the pending state is cleared first, then the failure is passed on
    // with the reason it arrived with.
    shopStoreItem.reset();
    onSuccess = nullptr;
    if (auto failed = std::exchange(onFailure, nullptr)) failed(failure);
}

// Only writes a log line; nothing is sent to the payment server and no pending state changes.
void ZarinpalPurchaseHandler::ConsumeProduct(const std::string& productId) {
    GlobalLogger::Log("ZarinpalPurchaseHandler ConsumeProduct productId : " + productId);
}
