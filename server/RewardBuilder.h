#pragma once
// Builds a store item's Reward from its JSON, and the economy's currency-key rule.
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "sdk/nakama/NakamaResult.h"
#include "server/Reward.h"

// From a store item's "reward" object, or from nothing (null): "currencies" is an object whose
// keys are currency keys ("coin", "gems", "price", any case) and values amounts, in document
// order; "inventory_items" a list of item names (none when missing). A currency key outside
// the rule, a "currencies" that is no object or an amount that is no integer fails the whole
// build with a logged error.
[[nodiscard]] NakamaResult<Reward> BuildReward(const nlohmann::ordered_json* reward);

// The currency-key rule of the economy's JSON: the key lower-cased, "coin"/"coins" Coin,
// "gem"/"gems" Gem, "price" RealMoney; none for any other key.
[[nodiscard]] std::optional<CurrencyType> CurrencyTypeFromKey(std::string key);
