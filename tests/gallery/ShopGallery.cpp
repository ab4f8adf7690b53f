// The shop: the tab with its twelve packs (top and bottom of the list), the coming-soon view,
// each purchase result's message, and the pack offer for a coin and a gem pack.
#include "economy/Popup_DynamicShopOffer.h"
#include "economy/ShopPage.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "tests/gallery/Gallery.h"
#include "tests/home/MainScreenWorld.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/TestServerEconomy.h"

namespace {

// The main screen's world with the fixtures' shop list: six coin packs, then six gem packs.
MainScreenWorld& ShopWorldFor(SceneDriver& driver) {
    auto world = std::make_shared<MainScreenWorld>(driver);
    KeepForTheCase(world);
    const auto fixtures = TestServerEconomyFixtures::Read(FixturesFolder() / "economy");
    if (auto list = StoreItem::ProcessEconomyJson(EconomyCategoryType::Shop, fixtures.shop)) {
        world->nakama->economyDictionary[EconomyCategoryType::Shop] = *list;
    }
    return *world;
}

// The main screen on its shop tab once every card has popped in.
ShopPage& OpenShopTab(SceneDriver& driver) {
    ShopWorldFor(driver).Open(PemtarClientState::Online);
    driver.Tap("ShopTab");
    driver.Step(3.0);
    return *driver.Get("ShopPage").GetComponentInChildren<ShopPage>(true);
}

void OpenOffer(SceneDriver& driver, const std::string& product) {
    auto& world = ShopWorldFor(driver);
    world.Open(PemtarClientState::Online);
    auto* pack = world.nakama->economyDictionary[EconomyCategoryType::Shop].Find(product);
    driver.OpenDialog<Popup_DynamicShopOffer>(true).Setup(*pack, nullptr, nullptr);
}

}  // namespace

PEMTAR_GALLERY_CASE(ShopTab_Packs) { OpenShopTab(driver); }

PEMTAR_GALLERY_CASE(ShopTab_PacksScrolledDown) {
    auto& page = OpenShopTab(driver);
    page.scrollRect->SetNormalizedPosition({0.5f, 0});
}

PEMTAR_GALLERY_CASE(ShopTab_ComingSoon) {
    driver.Coordinator().hasPurchase = false;
    OpenShopTab(driver);
}

PEMTAR_GALLERY_CASE(ShopTab_PurchaseSucceeded) {
    auto& page = OpenShopTab(driver);
    page.PurchaseCallBack(true, PurchaseFailReason::None, nullptr);
}

PEMTAR_GALLERY_CASE(ShopTab_PurchaseFailed) {
    auto& page = OpenShopTab(driver);
    page.PurchaseCallBack(false, PurchaseFailReason::VerifyFail, nullptr);
}

PEMTAR_GALLERY_CASE(Popup_DynamicShopOffer_CoinPack) { OpenOffer(driver, "com.vorlane.pemtar.coin4"); }

PEMTAR_GALLERY_CASE(Popup_DynamicShopOffer_GemPack) { OpenOffer(driver, "com.vorlane.pemtar.gem3"); }

PEMTAR_GALLERY_CASE(Popup_DynamicShopOffer_Succeeded) {
    OpenOffer(driver, "com.vorlane.pemtar.gem3");
    driver.Get<Popup_DynamicShopOffer>("Popup_DynamicShopOffer(Clone)").PurchaseCallBack(true, PurchaseFailReason::None, nullptr);
}

PEMTAR_GALLERY_CASE(Popup_DynamicShopOffer_Failed) {
    OpenOffer(driver, "com.vorlane.pemtar.coin4");
    driver.Get<Popup_DynamicShopOffer>("Popup_DynamicShopOffer(Clone)").PurchaseCallBack(false, PurchaseFailReason::VerifyFail, nullptr);
}
