#pragma once
// What the cosmetic card and the cosmetic dialog show alike: the rarity's Persian name in its
// colour, and the price of a store entry.
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "server/CurrencyData.h"

class Text;
struct StoreItem;

namespace CosmeticLook {

// The theme's four rarity colours, Standard to Legendary.
[[nodiscard]] std::vector<Color> RarityColors();
// The rarity's name and colour on `text`. A rarity the game does not know takes the Standard
// look, with a log line naming `owner`.
void ShowRarity(Text* text, const std::vector<Color>& colors, int rarity, const std::string& owner);
// What a price button without a price says: free, or not for sale.
[[nodiscard]] std::string NoPriceText(bool free);
// The entry's price: its first currency when the amount is above 0; none without an entry.
[[nodiscard]] std::optional<CurrencyData> Price(const StoreItem* entry);

}  // namespace CosmeticLook
