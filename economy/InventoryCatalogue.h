#pragma once
// The cosmetic catalogue: item name to item, in the order of the server's reply, and its parser.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "economy/InventoryItem.h"
#include "framework/extensions/OrderedDictionary.h"

using InventoryCatalogue = OrderedDictionary<std::string, std::shared_ptr<InventoryItem>>;

// Adds the items of a catalogue reply ({"items": [{name: item, ...}, ...]}) to `into`, element
// by element and property by property: the kind comes from the exact "item_set" word, an item
// of another set is left out with a log line, and a name already there keeps its first item.
// A reply of another shape, or an item without a bool "active" or an integer "rarity", throws
// ServerJsonError; the items added before it stay.
void ReadInventoryCatalogue(const nlohmann::ordered_json& reply, InventoryCatalogue& into);

// The item of a kind word ("avatar" ... "chat", case-sensitive), filled but for its fields from
// the reply; none for any other word.
[[nodiscard]] std::shared_ptr<InventoryItem> MakeInventoryItem(const std::string& itemSet);
