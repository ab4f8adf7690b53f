// The main screen's layout: the top bar over the game's background, the home page with its side
// buttons, logo and two game buttons, the arena section, the four other pages, and the tab bar.
#include "economy/AdGemButton.h"
#include "luckywheel/FreeDailyRewardButton.h"
#include "luckywheel/LuckyWheelButton.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "framework/announcements/DevAnnouncementHomeButton.h"
#include "home/AnimationFriendPage.h"
#include "home/AnimationTopSection.h"
#include "home/FriendsPage.h"
#include "home/GroupPage.h"
#include "social/FriendSection.h"
#include "framework/widgets/LoadingAnimation.h"
#include "home/HomePage.h"
#include "economy/InventoryPage.h"
#include "economy/ShopPage.h"
#include "economy/SpecialOfferButton.h"
#include "home/Panel_Main.h"
#include "progression/ProgressionButton.h"
#include "referral/ReferralButton.h"
#include "rewards/PoorPeopleButton.h"
#include "rewards/VideoTutorialRewardButton.h"
#include "tournament/CashRewardButton.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/widgets/TabManager.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/RedDot.h"

namespace {

// The width of one side button's place: two of them beside the logo on each side.
constexpr float kSideCellWidth = 160;

// The arena section's key in the catalogue (the party registers it).
constexpr const char* kArenaSectionTemplate = "ArenaSection";

Button& MakeButton(Ui ui, Graphic& target) {
    auto& button = ui.Add<Button>();
    button.targetGraphic = WeakRef(&target);
    target.raycastTarget = true;
    return button;
}

// A point of the layout that the tweens read: nothing drawn.
RectTransform& Point(Ui parent, std::string name, Vector2 anchor, Vector2 offset) {
    Ui point = parent.Child(std::move(name)).Anchor(anchor).Size(10, 10).Offset(offset.x, offset.y);
    return point.Rect();
}

// A wallet pill: the amount on a dark pill with its currency picture at the right end and a
// plus at the left.
Button& WalletPill(Ui parent, std::string name, const std::string& iconKey, WeakRef<Text>& amount) {
    Ui pill = parent.Child(std::move(name)).Size(330, 96);
    auto& face = pill.Frame("field");
    Ui icon = pill.Child("Icon").Anchor(Ui::kRight).Size(104, 104).Offset(16, 0);
    icon.Picture(iconKey);
    auto& text = pill.Child("Amount").Stretch({72, 84, 0, 0}).Label("۰", "Amount", TextAnchor::MiddleCenter);
    text.wrap = false;
    amount = WeakRef(&text);
    Ui plus = pill.Child("Plus").Anchor(Ui::kLeft).Size(64, 64).Offset(14, 0);
    plus.Picture("UI/Icon_Plus");
    auto& button = MakeButton(pill, face);
    // The screen locks the pills for a moment after a tap; locked, they look as they did.
    button.colors.disabledColor = button.colors.normalColor;
    return button;
}

Ui SideButton(Ui parent, std::string name, const std::string& iconKey, WeakRef<Button>& button) {
    auto& kit = GameButton::BuildIcon(parent, std::move(name), iconKey, 132);
    button = kit.button;
    return Ui(kit.GetGameObject());
}

// A game button: a wide face, its icon at the right end and its name.
void GameCard(Ui parent, std::string name, float bottom, ButtonKind kind, const std::string& iconKey, std::string title,
              std::string subtitle, HomePage& home, WeakRef<Button>& button) {
    // Placed by its own anchors, so it stands where the finger goes from the screen's first frame.
    Ui card = parent.Child(name).Anchor(Ui::kBottom).Size(860, 250).Offset(0, bottom);
    // The whole card takes the tap, also while its face is still widening in.
    auto& hitArea = card.Add<Image>();
    hitArea.color = Color(1, 1, 1, 0);
    hitArea.raycastTarget = true;
    Ui face = card.Child("Face").Stretch();
    auto& faceImage = face.Frame(kind == ButtonKind::Primary ? "primary" : "success");
    home.gameButtonsGameObjectList.push_back(WeakRef(&face.Object()));
    Ui text = card.Child("Text").Stretch({40, 290, 30, 30}).Column(4, {}, TextAnchor::MiddleRight);
    // One line each: while the card widens in, its letters narrow with it rather than wrap.
    text.Child("Title").Size(520, 110).Label(std::move(title), "Title").wrap = false;
    text.Child("Subtitle").Size(520, 70).Label(std::move(subtitle), "Body").wrap = false;
    home.textButtonGames.push_back(WeakRef(&text.Object()));
    Ui icon = card.Child("Icon").Anchor(Ui::kRight).Size(230, 230).Offset(-40, 16);
    icon.Picture(iconKey);
    home.gameIconButtonsGameObjectList.push_back(WeakRef(&icon.Object()));
    button = WeakRef(&MakeButton(card, faceImage));
    (void)name;
}

// The friends tab: the friend list, made from the catalogue, in the card that slides in.
GameObject& FriendsTabPage(Ui pages) {
    Ui page = pages.Child("FriendsPage").Stretch();
    auto& friends = page.Add<FriendsPage>();
    Ui card = page.Child("Card").Anchor(Ui::kCenter).Size(1080, 1270);
    if (auto* catalogue = AssetCatalogue::Current(); catalogue && catalogue->HasTemplate(FriendSection::kTemplateKey)) {
        if (auto* section = catalogue->Instantiate(FriendSection::kTemplateKey, &card.Object())) {
            friends.friendSection = WeakRef(section->GetComponent<FriendSection>());
        }
    }
    friends.loadingAnimation = WeakRef(&LoadingAnimation::Build(page.Object()));
    return page.Object();
}

}  // namespace

void Panel_Main::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_Main>();
    auto self = WeakRef(&screen);
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);

    // ---- pages, below the top bar and above the tab bar
    Ui pages = ui.Child("Pages").Stretch({0, 0, 420, 230});

    // Home: the side buttons, the logo, the game buttons; the arena section in their place.
    Ui homeUi = pages.Child("HomePage").Stretch();
    auto& home = homeUi.Add<HomePage>();
    // Two columns of side buttons at each side of the logo, filled from the screen's edge; a
    // hidden button takes no place.
    const Vector2 sideCell{kSideCellWidth, 170};
    Ui right = homeUi.Child("RightButtons").Anchor(Ui::kTopRight).Size(2 * kSideCellWidth, 540).Offset(-16, -130);
    right.Grid(sideCell, {0, 8}, 2);
    home.settingGameObject = WeakRef(&SideButton(right, "SettingButton", "UI/Icon_Settings", screen.settingButton).Object());
    screen.settingButton->onClick.AddPersistentListener([self] {
        if (self) self->OnSettingButton();
    });
    Ui notif = SideButton(right, "NotificationButton", "UI/Icon_Mail", screen.notificationButton);
    home.notifGameObject = WeakRef(&notif.Object());
    VideoTutorialRewardButton::Build(right, "VideoTutorialRewardButton", 132);  // hidden offline
    auto& notificationDot = RedDot::Build(notif, 50);
    notificationDot.SetCount(-1);
    screen.notificationAlertMarkGameObject = WeakRef(&notificationDot.GetGameObject());
    notificationDot.GetGameObject().SetActive(false);
    SpecialOfferButton::Build(right);  // the special offer's slot: no offer is sold, so it hides itself
    CashRewardButton::Build(right);  // the tournament under the mail, moving in with the right buttons
    LuckyWheelButton::Build(right);  // the lucky wheel under the mail, moving in with the right buttons
    home.rightButtonsGameObject = WeakRef(&right.Object());
    // The referral button last among the right buttons.
    auto& referral = ReferralButton::Build(right);
    screen.referralButton = WeakRef(&referral);
    home.postionRightButtons = WeakRef(&Point(homeUi, "RightButtonsStart", Ui::kTopRight, {2 * kSideCellWidth + 20, -130}));
    home.targetRightButtons = WeakRef(&Point(homeUi, "RightButtonsEnd", Ui::kTopRight, {-16, -130}));

    Ui left = homeUi.Child("LeftButtons").Anchor(Ui::kTopLeft).Size(2 * kSideCellWidth, 540).Offset(16, -130);
    left.Grid(sideCell, {0, 8}, 2);
    if (auto* grid = left.Object().GetComponent<GridLayoutGroup>()) grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
    Ui board = SideButton(left, "LeaderboardButton", "UI/Icon_Trophy", screen.leaderboardButton);
    home.leaderBoardGameObject = WeakRef(&board.Object());
    AdGemButton::Build(left);  // the free-gem ad under the leaderboard, moving in with the left buttons
    PoorPeopleButton::Build(left);  // the free daily coins under it
    FreeDailyRewardButton::Build(left);  // every free reward in one dialog, under the free gems
    home.positionLeaderBoardButton = WeakRef(&Point(homeUi, "LeaderboardStart", Ui::kTopLeft, {-200, -86}));
    home.targetLeaderBoardButton = WeakRef(&Point(homeUi, "LeaderboardEnd", Ui::kTopLeft, {99, -86}));
    home.leftButtonsGameObject = WeakRef(&left.Object());
    home.postionLeftButtons = WeakRef(&Point(homeUi, "LeftButtonsStart", Ui::kTopLeft, {-2 * kSideCellWidth - 20, -130}));
    home.targetLeftButtons = WeakRef(&Point(homeUi, "LeftButtonsEnd", Ui::kTopLeft, {16, -130}));

    Ui logo = homeUi.Child("GameLogo").Anchor(Ui::kTop).Size(400, 400).Offset(0, -80);
    logo.Picture("UI/Logo");
    home.logoGame = WeakRef(&logo.Object());

    // The first unseen special announcement's button under the left buttons, hidden while
    // none runs; the arena section covers it when it opens.
    auto& special = SpecialDevAnnouncementButton::Build(homeUi);
    Ui(special.GetGameObject()).Anchor(Ui::kTopLeft).Offset(24, -488).Scale(0.6f);

    Ui select = homeUi.Child("SelectGame").Anchor(Ui::kBottom).Size(900, 620).Offset(0, 40);
    screen.selectGameGO = WeakRef(&select.Object());
    GameCard(select, "OnlineButton", 290, ButtonKind::Primary, "OnlineMatch_UI_Icon", "بازی آنلاین", "با بازیکنان دیگر در میدان‌ها",
             home, screen.onlineBtn);
    GameCard(select, "OfflineButton", 0, ButtonKind::Success, "OfflineMatch_UI_Icon", "بازی آفلاین", "با ربات یا دوستان روی یک گوشی",
             home, screen.offlineBtn);
    screen.offlineBtn->onClick.AddPersistentListener([self] {
        if (self) self->OnOfflineButton();
    });

    Ui arena = homeUi.Child("ArenaSection").Stretch({40, 40, 0, 30});
    screen.arenaSectionGO = WeakRef(&arena.Object());
    // The top bar's back button leaves the section; this one is kept for the screen's wiring.
    auto& arenaBack = GameButton::Build(arena, "ArenaBackButton", ButtonKind::Secondary, "بازگشت", {440, 140});
    arenaBack.GetGameObject().SetActive(false);
    screen.arenaBackBtn = arenaBack.button;
    arena.Object().SetActive(false);
    // The section itself is the party's, made from the catalogue under its key while hidden, so
    // its entrance plays each time the online button shows it.
    if (auto* catalogue = AssetCatalogue::Current(); catalogue && catalogue->HasTemplate(kArenaSectionTemplate)) {
        catalogue->Instantiate(kArenaSectionTemplate, &arena.Object());
    }

    // The four other pages: the friends page's section slides in when it is shown.
    auto& groupPage = pages.Child("GroupPage").Stretch().Object();
    GroupPage::BuildTemplate(groupPage);
    auto& friendsPage = FriendsTabPage(pages);
    // The inventory tab is the economy's, made from the catalogue under its key.
    auto& inventoryPage = pages.Child("InventoryPage").Stretch().Object();
    if (auto* catalogue = AssetCatalogue::Current(); catalogue && catalogue->HasTemplate(InventoryPage::kTemplateKey)) {
        if (auto* made = catalogue->Instantiate(InventoryPage::kTemplateKey, &inventoryPage)) {
            made->GetComponent<InventoryPage>()->topSectionAnimation = [self] {
                if (auto* animation = self ? self->animationTopSection.Get() : nullptr) animation->TopSectionAnimation();
            };
        }
    }
    // The shop tab is the economy's too.
    auto& shopPage = pages.Child("ShopPage").Stretch().Object();
    shopPage.SetActive(false);  // made hidden: its set-up runs each time the tab is shown, not now
    if (auto* catalogue = AssetCatalogue::Current(); catalogue && catalogue->HasTemplate(ShopPage::kTemplateKey)) {
        if (auto* made = catalogue->Instantiate(ShopPage::kTemplateKey, &shopPage)) {
            made->GetComponent<ShopPage>()->animationTopSection = [self] {
                if (auto* animation = self ? self->animationTopSection.Get() : nullptr) animation->TopSectionAnimation();
            };
        }
    }
    screen.groupPage = WeakRef(&groupPage);
    screen.inventoryPage = WeakRef(&inventoryPage);
    screen.shopPage = WeakRef(&shopPage);
    auto& friendAnimation = friendsPage.AddComponent<AnimationFriendPage>();
    friendsPage.GetComponent<FriendsPage>()->animationFriendPage = WeakRef(&friendAnimation);
    if (auto* card = friendsPage.Find("Card")) {
        friendAnimation.friendSectionGameObject = WeakRef(card);
        friendAnimation.positionSectionRectTransform = WeakRef(&Point(Ui(friendsPage), "SectionRest", Ui::kCenter, {0, 0}));
        friendAnimation.targetSectionRectTransform = WeakRef(&Point(Ui(friendsPage), "SectionOff", Ui::kCenter, {1200, 0}));
    }
    screen.animationFriendPage = WeakRef(&friendAnimation);

    // ---- the top bar
    Ui top = ui.Child("TopSection").Anchor(Ui::kTop).Size(1080, 400);
    Ui topRest = ui.Child("TopSectionRest").Anchor(Ui::kTop).Size(1080, 400);
    Ui topAway = ui.Child("TopSectionAway").Anchor(Ui::kTop).Size(1080, 400).Offset(0, 420);
    Ui topArena = ui.Child("TopSectionArena").Anchor(Ui::kTop).Size(1080, 400);
    // The avatar at the reading side, the label with the name and the XP bar beside it, the
    // wallet at the far side, the notice line and the progress button under them.
    Ui label = top.Child("AvatarLabel").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(480, 190).Offset(-150, -45);
    home.backGroundLabelAvatarGameObject = WeakRef(&label.Object());
    auto& bannerImage = label.Child("Banner").Stretch().Frame("panel");
    screen.bannerImage = WeakRef(&bannerImage);
    Ui info = label.Child("Info").Stretch({130, 110, 22, 22}).Column(12, {}, TextAnchor::MiddleRight);
    auto& name = info.Child("Name").Size(240, 70).Label("", "Heading");
    name.wrap = false;
    screen.nameText = WeakRef(&name);
    Ui xpBar = info.Child("XpBar").Size(240, 60);
    auto& xpTrack = xpBar.Frame("progressTrack");
    screen.xpButton = WeakRef(&MakeButton(xpBar, xpTrack));
    Ui xpArea = xpBar.Child("Slider").Stretch({6, 6, 6, 6});
    Ui xpFill = xpArea.Child("Fill").Stretch();
    xpFill.Frame("progressFill");
    auto& slider = xpArea.Add<Slider>();
    slider.fillRect = WeakRef(&xpFill.Rect());
    slider.direction = Slider::Direction::RightToLeft;
    slider.SetInteractable(false);
    screen.xpSlider = WeakRef(&slider);
    auto& xpText = xpBar.Child("Value").Stretch().Label("", "Badge", TextAnchor::MiddleCenter);
    xpText.wrap = false;
    xpText.rightToLeft = false;
    xpText.persianDigits = true;
    screen.xpSliderText = WeakRef(&xpText);
    Ui logoLabel = label.Child("Logo").Anchor(Ui::kLeft).Size(100, 100).Offset(62, 0);
    screen.logoImage = WeakRef(&logoLabel.Picture("Group_Avatar_Sun"));
    home.logoAvatarGameObject = WeakRef(&logoLabel.Object());

    Ui avatar = top.Child("Avatar").Anchor(Ui::kTopRight).Size(230, 230).Offset(-30, -26);
    auto& avatarImage = avatar.Child("Picture").Stretch({16, 16, 16, 16}).Picture("Avatars/Avatar_01", false);
    screen.avatarImage = WeakRef(&avatarImage);
    home.avatarGameObject = WeakRef(&avatar.Picture("UI/Glow").GetGameObject());
    Ui frame = avatar.Child("Frame").Stretch({-8, -8, -8, -8});
    auto& frameImage = frame.Picture("Frames/Frame_01", false);
    screen.frameImage = WeakRef(&frameImage);
    screen.avatarBtn = WeakRef(&MakeButton(avatar, frameImage));
    home.avatarFrameGameObject = WeakRef(&frame.Object());
    Ui badge = top.Child("LevelBadge").Anchor(Ui::kTopRight).Size(100, 100).Offset(-196, -176);
    screen.levelImage = WeakRef(&badge.Picture("Star_1"));
    auto& levelText = badge.Child("Level").Stretch().Offset(0, 2).Label("۱", "Badge", TextAnchor::MiddleCenter);
    levelText.wrap = false;
    screen.levelText = WeakRef(&levelText);

    Ui wallet = top.Child("Wallet").Anchor(Ui::kTopLeft).Pivot({0, 1}).Size(340, 220).Offset(24, -40)
                    .Column(24, {}, TextAnchor::UpperCenter);
    screen.coinAmountButton = WeakRef(&WalletPill(wallet, "CoinButton", "Currency/Coin", screen.coinAmountText));
    screen.gemAmountButton = WeakRef(&WalletPill(wallet, "GemButton", "Currency/Gem", screen.gemAmountText));

    Ui notice = top.Child("Notice").Anchor(Ui::kBottomRight).Pivot({1, 0}).Size(870, 90).Offset(-30, 24);
    notice.Frame("toast");
    auto& noticeText = notice.Child("Text").Stretch({30, 30, 0, 0}).Label("", "Body", TextAnchor::MiddleCenter);
    noticeText.wrap = false;
    screen.serverNotificationText = WeakRef(&noticeText);
    home.notifTextGameObject = WeakRef(&notice.Object());

    // The progress button at rest; the back button while a page or the arena section is open.
    auto& progress = ProgressionButton::Build(top, "ProgressButton", 110);
    Ui(progress.GetGameObject()).Anchor(Ui::kBottomLeft).Offset(30, 14);
    auto& back = GameButton::BuildBack(top, "TopBackButton");
    Ui(back.GetGameObject()).Anchor(Ui::kBottomLeft).Offset(30, 14);
    back.button->onClick.AddPersistentListener([self] {
        if (self) self->BackButton();
    });
    back.GetGameObject().SetActive(false);

    // ---- the tab bar
    std::vector<TabManager::TabEntry> tabs = {
        {"GroupTab", "UI/TabIcon_Group", "اتحاد", &groupPage, ""},
        {"FriendsTab", "UI/TabIcon_Friends", "دوستان", &friendsPage, ""},
        {"HomeTab", "UI/TabIcon_Home", "خانه", &homeUi.Object(), ""},
        {"InventoryTab", "UI/TabIcon_Inventory", "کمد", &inventoryPage, ""},
        {"ShopTab", "UI/TabIcon_Shop", "فروشگاه", &shopPage, ""},
    };
    auto& bar = TabManager::Build(ui, "TabButtons", TabType::MenuTab, tabs, 230, [self](int index) {
        if (self) self->SwitchTabs(index);
    });
    screen.tabManager = WeakRef(&bar);
    screen.tabButtonsGO = WeakRef(&bar.GetGameObject());
    for (int index : {kGroupTab, kFriendsTab}) {
        auto* icon = bar.iconImageObjects[static_cast<size_t>(index)].Get();
        auto& dot = RedDot::Build(Ui(*icon), 44);
        dot.SetCount(-1);
        dot.GetGameObject().SetActive(false);
        (index == kGroupTab ? screen.groupTabButtonAlertGameObject : screen.friendTabButtonAlertGameObject) =
            WeakRef(&dot.GetGameObject());
    }
    Ui barRest = ui.Child("TabBarRest").StretchWidth(230, 0);
    Ui barAway = ui.Child("TabBarAway").StretchWidth(230, 0).Offset(0, -260);

    auto& topAnimation = root.AddComponent<AnimationTopSection>();
    topAnimation.backGroundTABButtonstabManagerGameObject = WeakRef(&bar.GetGameObject());
    topAnimation.topSectionGameObject = WeakRef(&top.Object());
    topAnimation.backButton = WeakRef(&back.GetGameObject());
    topAnimation.progressButtonGameObject = WeakRef(&progress.GetGameObject());
    topAnimation.positionTopSectionRectTransform = WeakRef(&topRest.Rect());
    topAnimation.targetTopSectionRectTransform = WeakRef(&topAway.Rect());
    topAnimation.topSectionArenaPoint = WeakRef(&topArena.Rect());
    topAnimation.tabBarRestPoint = WeakRef(&barRest.Rect());
    topAnimation.tabBarAwayPoint = WeakRef(&barAway.Rect());
    screen.animationTopSection = WeakRef(&topAnimation);
    friendsPage.GetComponent<FriendsPage>()->animationTopSection = WeakRef(&topAnimation);
    groupPage.GetComponent<GroupPage>()->animationTopSection = WeakRef(&topAnimation);
}
