// The economy's dialogs as the pickers open them: the buy dialog of a phrase and of a sticker,
// each with the cosmetic's preview and its Persian name.
#include "economy/Popup_ShopInventoryItem.h"
#include "economy/Popup_StoreSheet.h"
#include "sdk/billing/DesktopBillingPlugin.h"
#include "match/Popup_ChooseChat.h"
#include "tests/gallery/Gallery.h"
#include "tests/match/result/PickerFixture.h"

namespace {

// Opens the chat picker first and the buy dialog over it, as in a game. The name must be in the
// picker's catalogue; the price comes from the arguments through Priced, not from a store list.
void OpenBuyDialog(SceneDriver& driver, const std::string& name, CurrencyType currency, int32_t price) {
    auto nakama = FillPickerCatalogue(driver);
    auto item = *nakama->inventoryItemDictionary.Find(name);
    driver.OpenDialog<Popup_ChooseChat>().SetupOnlineGame([](const std::string&) {}, [] {});
    driver.OpenDialog<Popup_ShopInventoryItem>(true).Setup(item, picker_fixture::Priced(name, currency, price),
                                                         CosmeticAssetState::Locked, [] {}, {}, {});
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_ShopInventoryItem_Chat) {
    OpenBuyDialog(driver, "cosmetic_chat_heart", CurrencyType::Gem, 50);
}

PEMTAR_GALLERY_CASE(Popup_ShopInventoryItem_Sticker) {
    OpenBuyDialog(driver, "cosmetic_sticker_love", CurrencyType::Gem, 80);
}

PEMTAR_GALLERY_CASE(Popup_StoreSheet_Pack) {
    auto nakama = FillPickerCatalogue(driver);
    auto pack = std::make_shared<ShopStoreItem>();
    pack->ItemName = "com.vorlane.pemtar.gem3";
    // The same name serves as item name, Sku and dictionary key, so the pack can be found by any
    // of them.
    pack->Cost.Sku = pack->ItemName;
    pack->Cost.Price = "150000";
    // Has to come before Setup, which is given only the Sku and not the pack itself.
    nakama->economyDictionary[EconomyCategoryType::Shop].TryAdd(pack->ItemName, pack);
    auto billing = std::make_shared<DesktopBillingPlugin>("Bazaar", std::filesystem::path());
    driver.OpenDialog<Popup_StoreSheet>().Setup(billing, pack->Cost.Sku);
}
