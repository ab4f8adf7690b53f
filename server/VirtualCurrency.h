#pragma once
// A typed amount: currencies carry an amount, cosmetics a name. In JSON: "type" (the kind's
// number), "amount" and "name"; a name of none is left out on writing.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "server/CurrencyType.h"

struct VirtualCurrency {
    CurrencyType Type = static_cast<CurrencyType>(0);  // "type"
    int32_t Amount = 0;                                // "amount"
    // "name": the cosmetic's item name for the cosmetic kinds, otherwise empty.
    std::optional<std::string> Name = std::string();

    VirtualCurrency() = default;
    VirtualCurrency(CurrencyType type, int32_t amount) : Type(type), Amount(amount) {}
    VirtualCurrency(CurrencyType type, std::string name) : Type(type), Name(std::move(name)) {}
    VirtualCurrency(CurrencyType type, std::string name, int32_t amount)
        : Type(type), Amount(amount), Name(std::move(name)) {}

    friend bool operator==(const VirtualCurrency&, const VirtualCurrency&) = default;
};

void to_json(nlohmann::ordered_json& json, const VirtualCurrency& currency);
// Throws ServerJsonError for a member of the wrong type.
void from_json(const nlohmann::ordered_json& json, VirtualCurrency& currency);
