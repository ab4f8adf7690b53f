// The cosmetics on screen: a card in each state, the cosmetic dialog with each of its actions,
// the inventory tab on avatars and on boards, the cosmetic editor on a profile kind and on
// badges, and the preview of every kind. The catalogue, store list and owned list are the local
// game server's fixtures, read without a server.
#include <nlohmann/json.hpp>

#include "economy/CosmeticItemPresenter.h"
#include "economy/InventoryCatalogue.h"
#include "economy/InventoryContentController.h"
#include "economy/Popup_InspectCosmetic.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/CatalogueWidget.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/ui/Ui.h"
#include "tests/gallery/Gallery.h"
#include "tests/home/MainScreenWorld.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/TestServerEconomy.h"

namespace {

using S = CosmeticAssetState;
using T = InventoryItemType;

// The main screen's world with the fixtures' economy: the free items and one avatar owned, the
// default avatar worn.
struct CosmeticsScene {
    // Fills the world's Nakama data straight from the fixture files. The catalogue has to be read
    // first: the ownership loop below walks it, and Item() looks names up in it.
    explicit CosmeticsScene(SceneDriver& driver) : world(driver) {
        const auto fixtures = TestServerEconomyFixtures::Read(FixturesFolder() / "economy");
        auto& nakama = *world.nakama;
        ReadInventoryCatalogue(fixtures.catalogue, nakama.inventoryItemDictionary);
        // A list that does not parse gives nothing, and the Inventory category is then not
        // assigned here.
        if (auto list = StoreItem::ProcessEconomyJson(EconomyCategoryType::Inventory, fixtures.inventory)) {
            nakama.economyDictionary[EconomyCategoryType::Inventory] = *list;
        }
        // Ownership is held as catalogue keys, not items. Only items flagged free are added, so an
        // item with a price stays unowned.
        for (const auto& [key, item] : nakama.inventoryItemDictionary) {
            if (item->IsFree) nakama.ownedInventoryItemList.push_back(key);
        }
        auto& self = world.Self();
        // What the player wears is held by name too, one catalogue key for each slot.
        self.AvatarName = "cosmetic_avatar_default";
        self.Frame = "cosmetic_frame_default";
        self.Banner = "cosmetic_banner_default";
        self.Logo = "cosmetic_logo_default";
        self.Badge = "cosmetic_badge_default";
        self.Line = "cosmetic_line_default";
        self.Board = "cosmetic_board_default";
    }
    // The name must be in the catalogue, because the result of Find is dereferenced directly.
    std::shared_ptr<InventoryItem> Item(const std::string& name) { return *world.nakama->inventoryItemDictionary.Find(name); }
    // Gives null for a cosmetic that the store list does not hold. Callers pass that null on to
    // Setup as "no store entry".
    std::shared_ptr<StoreItem> Entry(const std::string& name) {
        auto* found = world.nakama->economyDictionary[EconomyCategoryType::Inventory].Find(name);
        return found ? *found : nullptr;
    }
    // A stage over the game's background.
    Ui Stage() {
        Ui ui = Ui::Root(world.driver.Stage());
        ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
        return ui;
    }

    MainScreenWorld world;
};

// The scene is local, so its world is gone when this returns, before RunGalleryCase settles and
// takes the picture. Setup gets a null entry when withEntry is false or when the store list lacks
// the name.
void OpenDialog(SceneDriver& driver, const char* name, S state, bool withEntry = true) {
    CosmeticsScene scene(driver);
    scene.Stage();
    driver.OpenDialog<Popup_ShopInventoryItem>(true).Setup(scene.Item(name), withEntry ? scene.Entry(name) : nullptr, state,
                                                         {}, {}, {});
    // These 0.3 seconds pass while the world still exists; the gallery's own 0.6 seconds come
    // after it has gone.
    driver.Step(0.3);
}

// Goes through the real main screen instead of a bare stage. The two seconds are stepped here,
// since the world behind the tab ends with this function.
void OpenInventory(SceneDriver& driver, T kind) {
    CosmeticsScene scene(driver);
    auto& screen = scene.world.Open(PemtarClientState::Online);
    screen.InventorySwitchTabs(kind);
    driver.Step(2.0);
}

// The main screen is opened first, so the editor lies over it and reads the worn cosmetics that
// the scene's constructor has set.
void OpenEditor(SceneDriver& driver, T kind) {
    CosmeticsScene scene(driver);
    scene.world.Open(PemtarClientState::Online);
    driver.OpenDialog<Popup_InspectCosmetic>(true).Setup(kind);
    driver.Step(1.5);
}

}  // namespace

// Six cards fill two rows of three: 3 * 300 + 2 * 30 = 960 of the 1000 width and 2 * 400 + 30 =
// 830 of the 860 height. A larger card or a seventh one needs a larger grid.
PEMTAR_GALLERY_CASE(CosmeticItemPresenter_States) {
    CosmeticsScene scene(driver);
    Ui ui = scene.Stage();
    Ui grid = ui.Child("Cards").Anchor(Ui::kCenter).Size(1000, 860).Grid({300, 400}, {30, 30}, 3);
    // A free cosmetic the player has not taken yet: a copy of a sold phrase, marked free.
    auto free = std::make_shared<InventoryItem>(*scene.Item("cosmetic_chat_heart"));
    // Set on the copy, so the catalogue's item keeps its own flag. The owned list was filled
    // before this, so the copy does not count as owned.
    free->IsFree = true;
    // Four cards share the Locked state and differ by item and store entry: two carry an entry,
    // the free copy and the last sticker carry none.
    const struct {
        std::shared_ptr<InventoryItem> item;
        S state;
        std::shared_ptr<StoreItem> entry;
    } cards[] = {{scene.Item("cosmetic_avatar_default"), S::Selected, nullptr},
                 {scene.Item("cosmetic_chat_default"), S::UnLockedNotSelectable, nullptr},
                 {scene.Item("cosmetic_sticker_love"), S::Locked, scene.Entry("cosmetic_sticker_love")},
                 {scene.Item("cosmetic_chat_clock"), S::Locked, scene.Entry("cosmetic_chat_clock")},
                 {free, S::Locked, nullptr},
                 {scene.Item("cosmetic_sticker_wow"), S::Locked, nullptr}};
    for (const auto& c : cards) {
        auto* object = driver.Catalogue().Instantiate("CosmeticItemPresenter", &grid.Object());
        auto* card = object->GetComponent<CosmeticItemPresenter>();
        // Setup runs as a task that nobody waits for here; the frames stepped after the body give
        // it time to finish.
        FireAndForget(card->Setup(c.item, c.entry, c.state, {}, {}));
    }
}

PEMTAR_GALLERY_CASE(Popup_ShopInventoryItem_Select) { OpenDialog(driver, "cosmetic_avatar_default", S::UnLocked); }
// This case and the Source case both pass Locked, so the difference between their pictures comes
// from the item and its store entry alone.
PEMTAR_GALLERY_CASE(Popup_ShopInventoryItem_Price) { OpenDialog(driver, "cosmetic_avatar_opponent_boy", S::Locked); }
PEMTAR_GALLERY_CASE(Popup_ShopInventoryItem_NoButton) { OpenDialog(driver, "cosmetic_board_default", S::Selected); }
PEMTAR_GALLERY_CASE(Popup_ShopInventoryItem_Source) { OpenDialog(driver, "cosmetic_sticker_wow", S::Locked); }

PEMTAR_GALLERY_CASE(InventoryPage_Avatars) { OpenInventory(driver, T::Avatar); }
PEMTAR_GALLERY_CASE(InventoryPage_Boards) { OpenInventory(driver, T::Board); }
PEMTAR_GALLERY_CASE(InventoryPage_Stickers) { OpenInventory(driver, T::Sticker); }

PEMTAR_GALLERY_CASE(Popup_InspectCosmetic_Avatar) { OpenEditor(driver, T::Avatar); }
PEMTAR_GALLERY_CASE(Popup_InspectCosmetic_Badge) { OpenEditor(driver, T::Badge); }

PEMTAR_GALLERY_CASE(InventoryContentController_Kinds) {
    CosmeticsScene scene(driver);
    Ui ui = scene.Stage();
    // Nine kinds in three rows of three: 3 * 300 + 2 * 40 = 980 of 1000 across, 3 * 400 + 2 * 40 =
    // 1280 of 1300 down.
    Ui grid = ui.Child("Previews").Anchor(Ui::kCenter).Size(1000, 1300).Grid({300, 400}, {40, 40}, 3);
    const char* names[] = {"cosmetic_avatar_default", "cosmetic_frame_default",  "cosmetic_banner_default",
                           "cosmetic_logo_default",   "cosmetic_badge_default",  "cosmetic_line_default",
                           "cosmetic_board_default",  "cosmetic_sticker_love",   "cosmetic_chat_heart"};
    for (const char* name : names) {
        auto item = scene.Item(name);
        Ui cell = grid.Child(name);
        cell.Frame("row");
        Ui square = cell.Child("Preview").Anchor(Ui::kTop).Size(260, 260).Offset(0, -20);
        auto* preview = InstantiateWidget<CosmeticPreview>(square.Object());
        // The label shows the item's kind, not its own name, and does not depend on the preview,
        // so a cell without a preview can still be told apart.
        auto& label = cell.Child("Kind").Anchor(Ui::kBottom).Size(280, 70).Offset(0, 50)
                          .Label(GameExtensions::ToStringFarsi(item->ItemType), "Heading", TextAnchor::MiddleCenter);
        label.wrap = false;
        // InstantiateWidget can give null; the cell then keeps only its label.
        if (preview) FireAndForget(preview->SetupUi(item, InventoryContentOrigin::Popup_ShopInventoryItem));
    }
}
