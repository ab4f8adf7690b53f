#pragma once
// A price or cost record.
#include <cstdint>
#include <string>

#include "server/CurrencyType.h"

struct CurrencyData {
    ::CurrencyType CurrencyType = ::CurrencyType::Coin;
    int32_t Amount = 0;
    std::string Name;
};
