/*
 * Ties template keys to the functions that build them, so the economy's pages, cards and popups
 * can be found in the catalogue by key. Only function addresses are handed over here; no widget is
 * built during registration. A new economy template needs its own line here, and registration has
 * to come before the first lookup of its key.
 */
#include "economy/EconomyTemplates.h"

#include "economy/CosmeticItemPresenter.h"
#include "economy/InventoryContentController.h"
#include "economy/InventoryPage.h"
#include "economy/InventorySectionUI.h"
#include "economy/Popup_AdGem.h"
#include "economy/Popup_PlaceholderAd.h"
#include "economy/Popup_DynamicShopOffer.h"
#include "economy/Popup_InspectCosmetic.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "economy/Popup_StoreSheet.h"
#include "economy/ShopPage.h"
#include "economy/ShopUiItem.h"
#include "engine/assets/AssetCatalogue.h"

void RegisterEconomyTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(InventoryContentController::kTemplateKey, &InventoryContentController::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ShopInventoryItem::kTemplateKey, &Popup_ShopInventoryItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_DynamicShopOffer::kTemplateKey, &Popup_DynamicShopOffer::BuildTemplate);
    // The section owns both card keys, while one presenter class supplies both builders: the 300
    // by 400 card and the 460 by 620 board card. Swapping the builders would still compile but
    // give each kind the other's layout.
    catalogue.RegisterTemplate(InventorySectionUI::kCardTemplateKey, &CosmeticItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(InventorySectionUI::kBoardCardTemplateKey, &CosmeticItemPresenter::BuildBoardTemplate);
    catalogue.RegisterTemplate(InventorySectionUI::kTemplateKey, &InventorySectionUI::BuildTemplate);
    catalogue.RegisterTemplate(InventoryPage::kTemplateKey, &InventoryPage::BuildTemplate);
    catalogue.RegisterTemplate(Popup_InspectCosmetic::kTemplateKey, &Popup_InspectCosmetic::BuildTemplate);
    catalogue.RegisterTemplate(Popup_StoreSheet::kTemplateKey, &Popup_StoreSheet::BuildTemplate);
    catalogue.RegisterTemplate(Popup_AdGem::kTemplateKey, &Popup_AdGem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_PlaceholderAd::kTemplateKey, &Popup_PlaceholderAd::BuildTemplate);
    catalogue.RegisterTemplate(ShopUiItem::kTemplateKey, &ShopUiItem::BuildTemplate);
    catalogue.RegisterTemplate(ShopPage::kTemplateKey, &ShopPage::BuildTemplate);
}
