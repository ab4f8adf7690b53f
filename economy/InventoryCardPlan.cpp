/*
 * Decides the cards of the inventory grid without touching the grid: Plan filters the catalogue by
 * the kind's word, sorts by rarity and gives each remaining entry a step. ItemSetWord supplies the
 * word and EquippedName the name that marks a card as selected. No state is kept between calls;
 * the only side effect is the lines added to the caller's log.
 */
#include "economy/InventoryCardPlan.h"

#include <algorithm>
#include <stdexcept>

#include "server/NakamaUserData.h"

namespace InventoryCardPlan {

std::string ItemSetWord(InventoryItemType kind) {
    switch (kind) {
        case InventoryItemType::None: return "";
        case InventoryItemType::Avatar: return "avatar";
        case InventoryItemType::Frame: return "frame";
        case InventoryItemType::Banner: return "banner";
        case InventoryItemType::Logo: return "logo";
        case InventoryItemType::Badge: return "badge";
        case InventoryItemType::Line: return "line";
        case InventoryItemType::Board: return "board";
        case InventoryItemType::Sticker: return "sticker";
        case InventoryItemType::Chat: return "chat";
    }
    // Reached only by a number cast to the enum. Plan asks for the word first, so it throws for
    // such a kind even without a catalogue.
    throw std::invalid_argument("InventoryItemType " + std::to_string(static_cast<int>(kind)) + " is not a kind");
}

std::optional<std::string> EquippedName(const NakamaUserData& self, InventoryItemType kind) {
    switch (kind) {
        case InventoryItemType::Avatar: return self.AvatarName;
        case InventoryItemType::Frame: return self.Frame;
        case InventoryItemType::Banner: return self.Banner;
        case InventoryItemType::Logo: return self.Logo;
        case InventoryItemType::Badge: return self.Badge;
        case InventoryItemType::Line: return self.Line;
        case InventoryItemType::Board: return self.Board;
        default: return std::nullopt;
    }
}

namespace {

// Stickers and chat items can be owned but have no equipped name, so they never become Selected.
bool Selectable(InventoryItemType kind) { return kind != InventoryItemType::Sticker && kind != InventoryItemType::Chat; }

std::string NotValidLine(const std::string& key, const InventoryItem& item) {
    return "InventoryItem.key = " + key + " , InventoryItem.value = " + item.ToString() + " is not valid !";
}

}  // namespace

std::vector<InventoryCardStep> Plan(const InventoryCardInput& input, std::vector<std::string>& log) {
    const std::string word = ItemSetWord(input.kind);
    std::vector<InventoryCardStep> steps;
    if (!input.catalogue) return steps;
    std::vector<std::pair<std::string, std::shared_ptr<InventoryItem>>> kept;
    for (const auto& [key, item] : *input.catalogue) {
        if (item && item->ItemSet == word) kept.emplace_back(key, item);
    }
    // Rarities 2, 0, 2, 1 come out as the second, fourth, first and third entry; the two of rarity
    // 2 keep their order.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.second->RarityType) < static_cast<int>(b.second->RarityType);
    });
    const auto owns = [&](const std::string& key) {
        return input.owned && std::find(input.owned->begin(), input.owned->end(), key) != input.owned->end();
    };
    const std::optional<std::string> equipped = input.self ? EquippedName(*input.self, input.kind) : std::nullopt;
    for (const auto& [key, item] : kept) {
        const bool owned = owns(key);
        if (!owned && input.onlyOwned) continue;
        // Starts with no item, which means no card; the two early exits below push it in that
        // form.
        InventoryCardStep step{key, nullptr, nullptr, CosmeticAssetState::Locked};
        // Tested before the build list, so a key already in the grid adds no log line.
        if (input.carded && input.carded(key)) {
            steps.push_back(std::move(step));
            continue;
        }
        // An unset inBuild counts as a build that has nothing: each key reaching this point is
        // logged and gets no card.
        if (!input.inBuild || !input.inBuild(key)) {
            log.push_back(NotValidLine(key, *item));
            steps.push_back(std::move(step));
            continue;
        }
        step.item = item;
        if (owned) {
            // The kind is tested first: an owned sticker is UnLockedNotSelectable, an owned avatar
            // is Selected when its key equals the equipped name, and otherwise UnLocked.
            step.state = !Selectable(input.kind)   ? CosmeticAssetState::UnLockedNotSelectable
                         : equipped && *equipped == key ? CosmeticAssetState::Selected
                                                        : CosmeticAssetState::UnLocked;
        } else if (item->IsPurchasable() && !item->IsFree && input.store) {
            // A missing list or entry leaves the card not for sale rather than stopping the fill.
            if (const auto* entry = input.store->Find(key)) step.storeItem = *entry;
        }
        steps.push_back(std::move(step));
    }
    return steps;
}

}  // namespace InventoryCardPlan
