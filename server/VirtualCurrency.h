#pragma once
// A typed amount: currencies carry an amount, cosmetics a name.
#include <cstdint>
#include <string>

#include "server/CurrencyType.h"

struct VirtualCurrency {
    CurrencyType Type = CurrencyType::Coin;  // "type"
    int32_t Amount = 0;                      // "amount"
    std::string Name;                        // "name": the cosmetic's name for the cosmetic kinds

    VirtualCurrency() = default;
    VirtualCurrency(CurrencyType type, int32_t amount) : Type(type), Amount(amount) {}
    VirtualCurrency(CurrencyType type, std::string name) : Type(type), Name(std::move(name)) {}
};
