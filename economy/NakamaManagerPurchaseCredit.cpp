// NakamaManager's crediting of a paid pack: the server credits it once per transaction, then
// the player's profile and wallet are read again.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "framework/network/RequestHandler.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

// The returned status is that of the crediting alone; the reload that follows does not change it.
Task<StatusTriple> NakamaManager::ProcessShopStoreItem(std::string sku, SuccessPurchase purchase) {
    auto weak = weak_from_this();
    // The sku is copied, not moved, because the failure log below still needs it.
    PurchasedShopItemData data{sku, purchase.productId, purchase.transactionID, purchase.orderID};
    auto crediting = PurchaseShopItem(std::move(data));
    const StatusTriple status = co_await std::move(crediting);
    if (!status.success) {
        GlobalLogger::Log("ProcessShopStoreItem , PurchaseShopItem Shop store item " + sku + " : code : " +
                          RequestHandler::StatusCodeName(status.code) + ", message : " + status.message);
        // Nothing was credited as far as the reply tells, so the profile is not read again.
        co_return status;
    }
    auto self = weak.lock();
    // If the facade went away during the call, the player was still credited and the caller still
    // gets the success.
    if (!self) co_return status;
    auto reloading = self->GetSelfNakamaUserData();
    // Released before the wait, so the reload does not prolong the facade's life through this
    // coroutine.
    self.reset();
    co_await std::move(reloading);
    co_return status;
}

// Sends the four identifiers of the paid pack in one payload and returns the server's status.
Task<StatusTriple> NakamaManager::PurchaseShopItem(PurchasedShopItemData data) {
    nlohmann::ordered_json payload{{"sku", std::move(data.SKU)},
                                   {"product_id", std::move(data.ProductId)},
                                   {"transaction_id", std::move(data.TransactionID)},
                                   {"order_id", std::move(data.OrderID)}};
    return CallRpcStatus(BackendRPCId::RPCIdPurchaseShopItem, std::move(payload), StatusMessages::Action());
}
