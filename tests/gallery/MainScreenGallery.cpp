// The main screen: offline, online on the home tab with a player's cosmetics, wallet, level and
// XP, the home tab with a special announcement's button, the arena section open, the red dots
// lit; the shared tab bar styles and widgets.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/storage/StoredSettings.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/files/FileUtils.h"
#include "framework/widgets/BuyButtonController.h"
#include "framework/widgets/MultiImageButton.h"
#include "framework/widgets/TabManager.h"
#include "framework/widgets/TipCloser.h"
#include "framework/widgets/ToggleCtrl.h"
#include "framework/widgets/ViewMoreButton.h"
#include "framework/widgets/VoiceChatMsgBox.h"
#include "tests/home/MainScreenWorld.h"
#include "tests/gallery/Gallery.h"

namespace {

// The world of the case being drawn: it outlives the case's body, as the picture is taken after
// it, and goes before the next case's world comes.
MainScreenWorld& FreshWorld(SceneDriver& driver) {
    static std::unique_ptr<MainScreenWorld> world;
    // The old world is destroyed before the new one is built. Assigning alone would build the new
    // one first, and for a moment two worlds would exist side by side.
    world.reset();
    world = std::make_unique<MainScreenWorld>(driver);
    return *world;
}

}  // namespace

PEMTAR_GALLERY_CASE(MainScreen_Offline) {
    auto& world = FreshWorld(driver);
    world.Open(PemtarClientState::Offline);
}

PEMTAR_GALLERY_CASE(MainScreen_Online) {
    auto& world = FreshWorld(driver);
    world.Open(PemtarClientState::Online);
}

// A special announcement runs for two more days: its button stands on the home tab with the
// announcement's icon (already in the file cache) and the countdown.
PEMTAR_GALLERY_CASE(MainScreen_SpecialAnnouncement) {
    // A fixed time keeps the countdown the same in each run. As a constant it can be used in the
    // clock's lambda without being captured.
    constexpr int64_t kNow = 1'800'000'000;
    auto& world = FreshWorld(driver);
    DeveloperAnnouncementRules::SetClockForTests([] { return kNow; });
    DeveloperAnnouncement special;
    special.ID = "winter-festival";
    special.Title = "جشنواره‌ی زمستانی";
    special.AnnouncementScope = AnnouncementScope::Special;
    special.IconURL = "https://cdn.example.org/winter-festival.png";
    // The end lies 191520 seconds ahead of the fixed clock, so the countdown starts from 2 days, 5
    // hours and 12 minutes.
    special.ExpirationDate = kNow + 2 * 86400 + 5 * 3600 + 12 * 60;
    // The announcement, its icon and its stored address all have to be in place before Open, as
    // the home tab is built from them there.
    world.nakama->SpecialDeveloperAnnouncements.TryAdd(special.ID, special);
    // A picture from the game's own assets stands in for the downloaded icon and is saved under
    // the announcement's ID, so nothing has to be fetched.
    const auto icon = AssetCatalogue::DefaultRoot() / "sprites" / "UI" / "Icon_Gift.png";
    (void)FileUtils::SaveImage(Texture2D{icon.string(), 0, 0}, special.ID);
    // The address the cached icon belongs to is stored under "winter-festivalURL". It has to equal
    // IconURL, or the saved picture would not count as this announcement's.
    StoredSettings::Shared().SetString(special.ID + "URL", special.IconURL);
    driver.Coordinator().ShownPopups.push_back("Popup_DeveloperAnnouncement");  // shown once already
    world.Open(PemtarClientState::Online);
}

PEMTAR_GALLERY_CASE(MainScreen_ArenaSection) {
    auto& world = FreshWorld(driver);
    world.Open(PemtarClientState::Online);
    driver.Tap("OnlineButton");
    // One second lets the section finish opening; without it the picture would catch it on the
    // way.
    driver.Step(1.0);
}

PEMTAR_GALLERY_CASE(MainScreen_RedDots) {
    auto& world = FreshWorld(driver);
    world.Open(PemtarClientState::Online);
    // Raised only after the screen is open, so that its listeners are there to hear it.
    world.broker->ReceivedNewFriendRequestNotification.Raise(NakamaUserData("friend-id", "arash", "آرش", "", 4));
    auto& screen = driver.Get<Panel_Main>("Panel_Main(Clone)");
    // The friend tab's mark is switched on directly through the screen, found by its instance
    // name, and so does not depend on an event.
    screen.SetFriendTapAlertActive(true);
}

PEMTAR_GALLERY_CASE(MainScreen_ShopTab) {
    auto& world = FreshWorld(driver);
    world.Open(PemtarClientState::Online);
    driver.Tap("ShopTab");
    driver.Step(1.0);
}

// Back home from a page: the page's leave played, the tab bar lifted back and the progress
// button in place of the back button.
PEMTAR_GALLERY_CASE(MainScreen_BackFromAPage) {
    auto& world = FreshWorld(driver);
    world.Open(PemtarClientState::Online);
    driver.Tap("InventoryTab");
    // The page gets time to arrive before the back button is tapped, so that a whole leave is
    // played and not a broken-off entrance.
    driver.Step(1.5);
    driver.Tap("TopBackButton");
    // The longer step covers the leave and the tab bar's return, so the picture shows the home tab
    // at rest.
    driver.Step(2.0);
}

PEMTAR_GALLERY_CASE(SharedWidgets_TabBarsAndSwitches) {
    auto& stage = driver.Stage();
    Ui ui = Ui::Root(stage);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
    // Both menu styles are built from this one list, so the two bars differ in style and selected
    // tab only.
    const std::vector<TabManager::TabEntry> menu = {
        {"Group", "UI/TabIcon_Group", "اتحاد", nullptr, ""},
        {"Friends", "UI/TabIcon_Friends", "دوستان", nullptr, ""},
        {"Home", "UI/TabIcon_Home", "خانه", nullptr, ""},
        {"Inventory", "UI/TabIcon_Inventory", "کمد", nullptr, ""},
        {"Shop", "UI/TabIcon_Shop", "فروشگاه", nullptr, ""},
    };
    Ui menuArea = ui.Child("MenuArea").StretchWidth(230, 0);
    // Built on a shown stage, each bar selects its tab itself.
    auto& menuBar = TabManager::Build(menuArea, "MenuTab", TabType::MenuTab, menu, 230);
    // Index 2 is Home, the middle entry. The second bar selects 4, Shop, which shows the selection
    // at an end of the row.
    menuBar.SwitchTabs(2);
    Ui v2Area = ui.Child("V2Area").StretchWidth(230, 0).Offset(0, 290);
    auto& v2 = TabManager::Build(v2Area, "MenuTabV2", TabType::MenuTabV2, menu, 230);
    v2.SwitchTabs(4);
    // These entries have no picture, just a label, unlike the menu's.
    const std::vector<TabManager::TabEntry> embedded = {
        {"Avatars", "", "آواتار", nullptr, ""},
        {"Frames", "", "قاب", nullptr, ""},
        {"Boards", "", "صفحه", nullptr, ""},
    };
    Ui embeddedArea = ui.Child("EmbeddedArea").Anchor(Ui::kBottom).Size(960, 130).Offset(0, 600);
    auto& embeddedBar = TabManager::Build(embeddedArea, "Embedded", TabType::EmbededTab, embedded, 130);
    embeddedBar.SwitchTabs(0);

    Ui widgets = ui.Child("Widgets").Anchor(Ui::kTop).Size(960, 1000).Offset(0, -80).Column("l", {}, TextAnchor::UpperCenter);
    Ui switches = widgets.Child("Switches").Size(960, 100).Row("l", {}, TextAnchor::MiddleCenter);
    // The last argument is the starting state, so both looks stand side by side.
    ToggleCtrl::Build(switches, "ToggleOn", true);
    ToggleCtrl::Build(switches, "ToggleOff", false);
    Ui prices = widgets.Child("Prices").Size(960, 140).Row("l", {}, TextAnchor::MiddleCenter);
    // One price in each currency, 2500 coins and 45 gems, so both the icon and the width of the
    // number vary.
    CurrencyData coins;
    coins.CurrencyType = CurrencyType::Coin;
    coins.Amount = 2500;
    BuyButtonController::Build(prices, "CoinPrice").SwitchCurrencyUI(coins);
    CurrencyData gems;
    gems.CurrencyType = CurrencyType::Gem;
    gems.Amount = 45;
    BuyButtonController::Build(prices, "GemPrice").SwitchCurrencyUI(gems);

    // The column holds the list and the empty notice, with no gap of its own; the header joins
    // them further down.
    Ui section = widgets.Child("Section").Size(960, 520).Column(0, {}, TextAnchor::UpperCenter);
    Ui list = section.Child("List").Size(960, 380).Column(5, {0, 0, 10, 0}, TextAnchor::UpperCenter);
    for (const char* name : {"مسابقه‌ی هفتگی", "مسابقه‌ی ماهانه"}) {
        Ui row = list.Child(name).Size(900, 140);
        row.Frame("row");
        row.Child("Name").Stretch({40, 40, 0, 0}).Label(name, "Heading");
    }
    Ui nothing = section.Child("Nothing").Size(900, 120);
    nothing.Label("چیزی برای نمایش نیست", "BodyMuted", TextAnchor::MiddleCenter);
    // Column put this layout group on the list. The header takes it by reference, together with
    // the notice, so both have to be built before it.
    auto* group = list.Object().GetComponent<VerticalLayoutGroup>();
    auto& header = ViewMoreButton::Build(section, "Header", *group, nothing.Object());
    // Built last, the header would stand at the bottom of the column, so it is moved to the first
    // place.
    header.GetGameObject().SetSiblingIndex(0);
    header.Setup("رقابت‌ها");
    // The header settles in its first state before EnableMore changes it, and the next step lets
    // that change play out.
    driver.Step(0.3);
    header.EnableMore();
    driver.Step(0.5);
}

// The tip over a side button, the voice chat's note popped in and a button of several pictures
// held down, every picture tinted together.
PEMTAR_GALLERY_CASE(SharedWidgets_TipVoiceBoxAndButton) {
    auto& stage = driver.Stage();
    Ui ui = Ui::Root(stage);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);

    Ui tipUi = ui.Child("Tip").Anchor(Ui::kTop).Size(860, 230).Offset(0, -260);
    // The tip is put together while inactive, so nothing that runs on activation sees it half
    // built.
    tipUi.Object().SetActive(false);
    tipUi.Frame("toast");
    Ui tipRow = tipUi.Child("Row").Stretch({40, 40, 20, 20}).Row("m", {}, TextAnchor::MiddleCenter);
    tipRow.Child("Text").Size(640, 170).Label("هر روز که وارد بازی شوی جایزه‌ی تازه‌ای منتظرت است", "Body");
    tipRow.Child("Icon").Size(100, 100).Picture("UI/Icon_Gift");
    auto& tip = tipUi.Add<TipCloser>();
    // Has to be off before the tip is activated, or it could close itself before the picture is
    // taken.
    tip.autoClose = false;
    tipUi.Object().SetActive(true);

    Ui boxUi = ui.Child("VoiceBox").Anchor(Ui::kCenter).Size(760, 150).Offset(0, 120);
    auto& canvas = boxUi.Add<Canvas>();
    // The box sorts on its own canvas instead of in its parent's order, and the same canvas is
    // handed to the component below.
    canvas.overrideSorting = true;
    boxUi.Frame("toast");
    Ui boxRow = boxUi.Child("Row").Stretch({40, 40, 15, 15}).Row("m", {}, TextAnchor::MiddleCenter);
    boxRow.Child("Text").Size(560, 110).Label("میکروفون شما خاموش است", "Body");
    boxRow.Child("Icon").Size(96, 96).Picture("UI/Icon_MicOff");
    // Hidden before the component is added, so that EnableMsgBox is what brings the box up, with
    // its canvas already assigned.
    boxUi.Object().SetActive(false);
    auto& box = boxUi.Add<VoiceChatMsgBox>();
    box.canvas = WeakRef(&canvas);
    box.EnableMsgBox();

    Ui buttons = ui.Child("Buttons").Anchor(Ui::kBottom).Size(960, 200).Offset(0, 420).Row("l", {}, TextAnchor::MiddleCenter);
    // Two buttons built alike, of which only the second is pressed, so the tint can be compared
    // with the resting colours.
    for (bool held : {false, true}) {
        Ui buttonUi = buttons.Child(held ? "Held" : "Resting").Size(420, 160);
        auto& face = buttonUi.Frame("secondary");
        // The face is what receives the pointer for the whole button.
        face.raycastTarget = true;
        auto& icon = buttonUi.Child("Icon").Anchor(Ui::kRight).Size(100, 100).Offset(-30, 0).Picture("UI/Icon_Trophy");
        auto& label = buttonUi.Child("Label").Stretch({30, 150, 0, 0}).Label("رتبه‌ها", "Button", TextAnchor::MiddleCenter);
        auto& button = buttonUi.Add<MultiImageButton>();
        button.colors.pressedColor = Color(0.6f, 0.6f, 0.7f, 1);
        // Background, icon and label are listed together, so the pressed colour reaches all three
        // and not the background alone. The list has to be filled before the press below.
        buttonUi.Add<MultiImageTargetGraphics>().targetGraphics = {WeakRef<Graphic>(&face), WeakRef<Graphic>(&icon),
                                                                   WeakRef<Graphic>(&label)};
        if (held) {
            // The press is never followed by a release, so the button is still held when the
            // picture is taken.
            PointerEventData press;
            button.OnPointerDown(press);
        }
    }
    // One step serves all three parts: the tip's entrance, the voice box popping in and the fade
    // to the pressed colour.
    driver.Step(0.6);
}
