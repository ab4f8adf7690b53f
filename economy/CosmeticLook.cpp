/*
 * Holds the rarity and price display rules in one place, so the card and the dialog cannot drift
 * apart. The functions keep no state; callers pass in the text and the palette.
 */
#include "economy/CosmeticLook.h"

#include "economy/InventoryRarityType.h"
#include "economy/StoreItem.h"
#include "engine/ui/Text.h"
#include "framework/core/GlobalLogger.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/UiTheme.h"

namespace CosmeticLook {

std::vector<Color> RarityColors() {
    const auto& theme = UiTheme::Current();
    // The order matters: ShowRarity uses the rarity's number as an index into this list.
    return {theme.Colour("rarityStandard"), theme.Colour("rarityRare"), theme.Colour("rarityEpic"),
            theme.Colour("rarityLegendary")};
}

void ShowRarity(Text* text, const std::vector<Color>& colors, int rarity, const std::string& owner) {
    // Checked before the text, so an unknown rarity is logged even when there is no text to fill.
    // For example, -1 is logged and becomes 0.
    if (rarity < 0 || rarity > static_cast<int>(InventoryRarityType::Legendary)) {
        GlobalLogger::LogWarning(owner + " :: rarity " + std::to_string(rarity) + " is unknown, shown as Standard");
        rarity = 0;
    }
    if (!text) return;
    text->text = GameExtensions::ToFixFarsi(GameExtensions::ToStringFarsi(static_cast<InventoryRarityType>(rarity)));
    // With a palette of two colours, rarity 2 still gets its name but keeps the text's previous
    // colour.
    if (static_cast<size_t>(rarity) < colors.size()) text->color = colors[static_cast<size_t>(rarity)];
}

std::string NoPriceText(bool free) { return free ? "رایگان" : "ناموجود"; }

std::optional<CurrencyData> Price(const StoreItem* entry) {
    if (!entry) return std::nullopt;
    return GameExtensions::GetValidCurrencyData(entry->Cost.Currencies);
}

}  // namespace CosmeticLook
