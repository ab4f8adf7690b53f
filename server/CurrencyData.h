#pragma once
// One line of a price or cost: a store item's cost, an arena's entry fee, a group's price, a
// store item's reward currencies. In JSON: "type", "amount" and "name" (written also when none).
// Builders fill the fields one by one.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "server/CurrencyType.h"

struct CurrencyData {
    ::CurrencyType CurrencyType = static_cast<::CurrencyType>(0);
    int32_t Amount = 0;
    std::optional<std::string> Name;

    friend bool operator==(const CurrencyData&, const CurrencyData&) = default;
};

void to_json(nlohmann::ordered_json& json, const CurrencyData& data);
// Throws ServerJsonError for a member of the wrong type.
void from_json(const nlohmann::ordered_json& json, CurrencyData& data);
