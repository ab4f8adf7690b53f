#include "economy/EconomyTemplates.h"

#include "economy/InventoryContentController.h"
#include "economy/Popup_DynamicShopOffer.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "engine/assets/AssetCatalogue.h"

void RegisterEconomyTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(InventoryContentController::kTemplateKey, &InventoryContentController::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ShopInventoryItem::kTemplateKey, &Popup_ShopInventoryItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_DynamicShopOffer::kTemplateKey, &Popup_DynamicShopOffer::BuildTemplate);
}
