#pragma once
// What a successful web payment reports back through its return link.
#include <string>

struct SuccessPurchase {
    std::string productId;
    std::string transactionID;
    std::string orderID;
};
