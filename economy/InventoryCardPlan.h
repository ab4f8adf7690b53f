#pragma once
// Which cosmetics of one kind get a card in the inventory grid, in which order, in which state
// and with which store entry: a pure function of the catalogue, the owned list, the store list,
// the equipped names, the build's lists and the mode.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/CosmeticAssetState.h"
#include "economy/InventoryItem.h"
#include "economy/StoreItem.h"
#include "framework/extensions/OrderedDictionary.h"

struct NakamaUserData;

struct InventoryCardStep {
    std::string key;
    std::shared_ptr<InventoryItem> item;  // none: this entry gets no card (it still takes a step)
    std::shared_ptr<StoreItem> storeItem;
    CosmeticAssetState state = CosmeticAssetState::Locked;
};

struct InventoryCardInput {
    const OrderedDictionary<std::string, std::shared_ptr<InventoryItem>>* catalogue = nullptr;
    const std::vector<std::string>* owned = nullptr;  // none: the player owns nothing
    const StoreList* store = nullptr;                 // none: nothing is for sale
    const NakamaUserData* self = nullptr;             // none: nothing is equipped
    std::function<bool(const std::string&)> inBuild;  // the kind's build list
    std::function<bool(const std::string&)> carded;   // a card of the key is in the grid already
    InventoryItemType kind = InventoryItemType::None;
    bool onlyOwned = false;
};

namespace InventoryCardPlan {

// The item-set word of a kind ("" for None); throws std::invalid_argument for any other value.
[[nodiscard]] std::string ItemSetWord(InventoryItemType kind);
// The player's equipped cosmetic of a kind that can be equipped; none for the others.
[[nodiscard]] std::optional<std::string> EquippedName(const NakamaUserData& self, InventoryItemType kind);
// The steps of a fill, in rarity order (stable: equal rarities keep the catalogue's order).
// An unowned entry in owned-only mode takes no step. `log` receives a line per key the build
// lacks. Throws std::invalid_argument for a kind that is neither None nor one of the nine.
[[nodiscard]] std::vector<InventoryCardStep> Plan(const InventoryCardInput& input, std::vector<std::string>& log);

}  // namespace InventoryCardPlan
