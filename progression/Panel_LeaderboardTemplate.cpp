// The leaderboard screen's layout: the back button and title, the three period tabs (weekly at
// the right, where a right-to-left reader starts), the countdown, the podium with the first
// place in the middle, second at the right and third at the left, each tab's list below it and
// the player's own row pinned at the bottom; and the row template of the lists.
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "progression/LeaderBoardTimer.h"
#include "progression/LeaderBoardTop3Item.h"
#include "progression/List_LeaderboardItem.h"
#include "progression/Panel_Leaderboard.h"
#include "progression/TripleTabManager.h"

namespace {

// Without a catalogue the sprite is null and the layout is still built, just without that picture.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

Color ThemeColour(const char* name) { return Ui::Theme().Colour(name); }

// The two looks differ in the sprite and the colours for text, outline and shadow, which
// TripleTabManager::SetConfig applies to a tab.
TripleTabManagerConfig TabLook(bool selected) {
    TripleTabManagerConfig config;
    config.backgroundSprite = SpriteOf(selected ? "Leaderboard/Tab_On" : "Leaderboard/Tab_Off");
    config.textColor = ThemeColour(selected ? "tabOnText" : "tabOffText");
    config.outlineTextColor = ThemeColour(selected ? "tabOnOutline" : "tabOffOutline");
    config.shadowTextColor = ThemeColour(selected ? "tabOnShadow" : "tabOffShadow");
    return config;
}

// One tab button: its face, its label's shadow copy, then the outlined label over it.
TripleTabManagerUi BuildTab(Ui row, TripleTabManager& tabs, int32_t index, const std::string& name,
                            const std::string& title) {
    Ui tab = row.Child(name).Size(310, 118);
    TripleTabManagerUi ui;
    Image& face = tab.Sliced("Leaderboard/Tab_Off");
    face.raycastTarget = true;
    ui.backgroundImage = WeakRef(&face);
    auto& button = tab.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&face);
    // Weak, because the listener stays with the button and must do nothing once the tab manager is
    // gone.
    auto weak = WeakRef(&tabs);
    button.onClick.AddPersistentListener([weak, index] {
        if (weak) weak->SwitchTabs(index);
    });
    // The shadow sits 5 below the centre and the label 4 above it, so the copy shows 9 units under
    // the text.
    Text& shadow = tab.Child("Shadow").Stretch({0, 0, 0, 0}).Offset(0, -5).Label(title, "Heading", TextAnchor::MiddleCenter);
    // Clears whatever effect the label style brings, so that the copy stays a plain shape without
    // an outline of its own.
    shadow.effect = {};
    Text& label = tab.Child("Label").Stretch({0, 0, 0, 0}).Offset(0, 4).Label(title, "Heading", TextAnchor::MiddleCenter);
    label.effect.kind = TextEffect::Kind::Outline;
    label.effect.size = 4;
    ui.text = WeakRef(&label);
    // The outline is an effect of the label itself, so the text and the outline refer to the same
    // object, while the shadow is a separate one.
    ui.outline = WeakRef(&label);
    ui.shadow = WeakRef(&shadow);
    // A tab starts in its unselected look, so a new button has valid colours before the first
    // switch.
    TripleTabManager::SetConfig(ui, TabLook(false));
    return ui;
}

// A podium place of `rank` (1 to 3), `height` tall.
LeaderBoardTop3Item& BuildPlace(Ui podium, int rank, Vector2 anchor, float offsetX, float height) {
    // The rank goes into the object names and the sprite keys: rank 2 gives "Rank2Item",
    // "Leaderboard/Podium_2" and "Leaderboard/Rank_2".
    const std::string n = std::to_string(rank);
    // The pivot is at the bottom centre, so places of different heights stand on one base line:
    // with 610 against 560, the first place rises 50 above the other two.
    Ui place = podium.Child("Rank" + n + "Item").Anchor(anchor).Pivot({0.5f, 0}).Size(322, height).Offset(offsetX, 0);
    auto& item = place.Add<LeaderBoardTop3Item>();
    // A place gets the sprites of the three ranks, not just its own. The lists start at 0, so rank
    // 1 is found at index 0.
    for (int i = 1; i <= 3; ++i) {
        item.backgroundList.push_back(SpriteOf("Leaderboard/Podium_" + std::to_string(i)));
        item.rankIconList.push_back(SpriteOf("Leaderboard/Rank_" + std::to_string(i)));
    }
    // In rank order; the label below takes its colour at rank - 1, which is why rank must be from
    // 1 to 3.
    item.rankTextColorList = {ThemeColour("rankGold"), ThemeColour("rankSilver"), ThemeColour("rankBronze")};

    // The two sections cover the same area of the place, so the cash section starts hidden.
    Ui normal = place.Child("NormalSection").Stretch();
    item.normalSection = WeakRef(&normal.Object());
    Ui cash = place.Child("CashRewardSection").Stretch();
    cash.Object().SetActive(false);
    item.cashRewardSection = WeakRef(&cash.Object());

    Ui card = normal.Child("Background").Stretch({0, 0, 56, 44});
    item.itemBackground = WeakRef(&card.Sliced("Leaderboard/Podium_" + n));
    Ui medal = normal.Child("RankIcon").Anchor(Ui::kTop).Size(128, 128).Offset(0, 4);
    item.rankIcon = WeakRef(&medal.Picture("Leaderboard/Rank_" + n));
    Text& rankText = medal.Child("RankText").Anchor(Ui::kCenter).Size(80, 80).Offset(0, 10).Label("-", "Title",
                                                                                                  TextAnchor::MiddleCenter);
    rankText.color = item.rankTextColorList[static_cast<size_t>(rank - 1)];
    rankText.effect.kind = TextEffect::Kind::Outline;
    rankText.effect.color = ThemeColour("navyDeep");
    rankText.effect.size = 4;
    item.rankText = WeakRef(&rankText);

    // The frame is 24 larger than the avatar and the avatar is inset by 12 on each side, so a
    // portrait of 190 sits in a frame of 214. The offsets of the name and the score are derived
    // from this size.
    const float avatar = rank == 1 ? 190 : 170;
    Ui look = normal.Child("Look").Anchor(Ui::kTop).Size(avatar + 24, avatar + 24).Offset(0, -120);
    item.avatarImage = WeakRef(&look.Child("Avatar").Stretch({12, 12, 12, 12}).Picture("Cosmetics/Avatar_Default"));
    item.frameImage = WeakRef(&look.Child("Frame").Stretch().Picture("Frames/Frame_01"));
    // Anchored at the top, each block's offset is its upper edge: the look, the name, the score.
    item.profileNameText = WeakRef(&normal.Child("Name").Anchor(Ui::kTop).Size(290, 64).Offset(0, -148 - avatar).Label(
        LeaderBoardTop3Item::kEmptyName, "Heading", TextAnchor::MiddleCenter));
    item.profileNameText->wrap = false;
    item.profileNameText->fontSize = 38;

    // For rank 1 this starts at 218 + 190 = 408, which is 6 below the end of the name at 338 + 64
    // = 402. A change to the name's height has to be carried over here.
    Ui score = normal.Child("Score").Anchor(Ui::kTop).Size(260, 64).Offset(0, -218 - avatar);
    score.Fill("navyDeep", "pill").color.a = 0.6f;
    item.leaderboardCurrencyIcon = WeakRef(&score.Child("Icon").Anchor(Ui::kRight).Size(58, 58).Offset(-14, 0).Picture("Coin"));
    // The right margin of 76 keeps the amount clear of the icon, which takes 14 + 58 = 72 from the
    // right edge.
    item.leaderboardCurrencyText = WeakRef(&score.Child("Amount").Stretch({20, 76, 0, 0}).Label("0", "Amount",
                                                                                               TextAnchor::MiddleCenter));
    item.leaderboardCurrencyText->wrap = false;
    item.leaderboardCurrencyText->fontSize = 34;

    // The prize: a button under the card that opens the bubble with the prize's picture.
    auto& prize = GameButton::BuildIcon(normal, "PrizeButton", "UI/Icon_Gift", 108);
    Ui(prize.GetGameObject()).Anchor(Ui::kBottom).Offset(0, 0);
    item.leaderboardItemButton = prize.button;
    auto weak = WeakRef(&item);
    // The listener holds the place weakly and passes the tap to OnItemButton, which handles the
    // prize bubble.
    prize.button->onClick.AddPersistentListener([weak] {
        if (weak) weak->OnItemButton();
    });
    // The bubble opens over the avatar, its tail towards the name below.
    Ui bubble = place.Child("RewardPopup").Anchor(Ui::kTop).Size(250, 160).Offset(0, -150);
    bubble.Sliced("Leaderboard/RewardBubble");
    item.rewardImage = WeakRef(&bubble.Child("RewardImage").Anchor(Ui::kRight).Size(84, 84).Offset(-24, 14).Picture("Coin_02"));
    item.rewardAmountText = WeakRef(&bubble.Child("RewardAmount").Anchor(Ui::kLeft).Size(124, 80).Offset(16, 14).Label(
        "", "Amount", TextAnchor::MiddleCenter));
    item.rewardAmountText->wrap = false;
    bubble.Object().SetActive(false);
    item.rewardPopup = WeakRef(&bubble.Object());
    return item;
}

}  // namespace

// Builds the object tree and stores references to its parts in the Panel_Leaderboard on the root.
// The code that fills the screen reaches the parts through these references, so a part that is
// built but not assigned here stays untouched by it.
void Panel_Leaderboard::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_Leaderboard>();
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
    auto& back = GameButton::BuildBack(ui);
    Ui(back.GetGameObject()).Anchor(Ui::kTopLeft).Offset(96, -96);
    auto self = WeakRef(&screen);
    // Closing goes through Panel_Leaderboard::Close, the same path as the escape button.
    back.button->onClick.AddPersistentListener([self] {
        if (self) self->Close();
    });
    ui.Child("Title").Anchor(Ui::kTop).Size(700, 110).Offset(0, -96).Label("رقابت سکه‌ها", "Title", TextAnchor::MiddleCenter);

    // The tabs: the bar is built before the bodies it shows, so that its first activation finds
    // them all.
    Ui bar = ui.Child("Tabs").Anchor(Ui::kTop).Size(980, 130).Offset(0, -230);
    bar.Sliced("UI/Panel");
    // Three tabs of 310 with two gaps of 12 need 954, and the bar leaves 980 - 16 = 964. The
    // height fits exactly: 130 less the margins of 6 and 6 is the tab's 118.
    Ui tabRow = bar.Child("Row").Stretch({8, 8, 6, 6}).Row(12, {}, TextAnchor::MiddleCenter);
    auto& tabs = bar.Add<TripleTabManager>();
    screen.tripleTabManager = WeakRef(&tabs);
    const char* names[] = {"SeasonalTab", "MonthlyTab", "WeeklyTab"};
    const char* titles[] = {"فصلی", "ماهانه", "هفتگی"};
    // Sized first, because the loop below fills the list from index 2 down. The position in the
    // list must stay the tab index whatever the order on screen.
    tabs.tripleTabManagerUiList.resize(3);
    for (int32_t index = 2; index >= 0; --index) {  // the row runs right to left: weekly first
        tabs.tripleTabManagerUiList[static_cast<size_t>(index)] = BuildTab(tabRow, tabs, index, names[index], titles[index]);
    }
    for (int32_t index = 0; index < 3; ++index) {
        tabs.onConfigs.push_back(TabLook(true));
        tabs.offConfigs.push_back(TabLook(false));
    }

    // The tab bar ends at 230 + 130 = 360, which is where the countdown begins.
    Ui timerUi = ui.Child("Timer").Anchor(Ui::kTop).Size(520, 84).Offset(0, -360);
    timerUi.Fill("navyDeep", "pill").color.a = 0.75f;
    auto& timer = timerUi.Add<LeaderBoardTimer>();
    timerUi.Child("Clock").Anchor(Ui::kRight).Size(64, 64).Offset(-44, 0).Picture("UI/Icon_Clock");
    // The right margin of 120 clears the clock, which takes 44 + 64 = 108 from the right edge.
    Text& timerText = timerUi.Child("TimerText").Stretch({30, 120, 0, 0}).Label("", "Amount", TextAnchor::MiddleCenter);
    timerText.fontSize = 44;
    timerText.wrap = false;
    timer.timerText = WeakRef(&timerText);
    // Hidden until Panel_Leaderboard::ShowExpiry has a valid end time to count to.
    timerUi.Object().SetActive(false);
    screen.currentTimer = WeakRef(&timer);

    // The area starts at 420, above the countdown's lower edge at 444, but the tallest place is
    // 610 of its 640 and stands at the bottom. Its top is therefore at 450 and stays clear of the
    // countdown.
    Ui podium = ui.Child("Podium").Anchor(Ui::kTop).Size(1040, 640).Offset(0, -420);
    screen.rankOneItem = WeakRef(&BuildPlace(podium, 1, Ui::kBottom, 0, 610));
    // Places are 322 wide and their centres 340 apart, which leaves 18 between neighbours. A
    // positive offset moves to the right.
    screen.rankTwoItem = WeakRef(&BuildPlace(podium, 2, Ui::kBottom, 340, 560));
    screen.rankThreeItem = WeakRef(&BuildPlace(podium, 3, Ui::kBottom, -340, 560));

    // The margins are left, right, top and bottom. The top margin of 1090 starts the lists 30
    // below the podium, which ends at 420 + 640 = 1060, and the bottom margin of 250 leaves room
    // for the player's own row.
    Ui lists = ui.Child("Lists").Anchors({0, 0}, {1, 1}).Stretch({40, 40, 1090, 250});
    // Adds one body, one list content and one loading sign per tab, in index order. SwitchState
    // picks them by the tab index, so the three lists must keep the same order and length.
    for (int32_t index = 0; index < 3; ++index) {
        Ui body = lists.Child(std::string(names[index]) + "Body").Stretch();
        auto& list = ListView::Build(body, "List", {1000, 580});
        Ui(list.GetGameObject()).Anchors({0, 0}, {1, 1}).Stretch();
        // Added after the list in the same body, so it is drawn over the rows.
        Ui loading = body.Child("Loading").Anchor(Ui::kCenter).Size(150, 150);
        loading.Picture("UI/Spinner");
        loading.Object().SetActive(false);
        // The bodies start hidden, which leaves it to the tab manager to show the one that belongs
        // to the selected tab.
        body.Object().SetActive(false);
        tabs.tabObjects.push_back(WeakRef(&body.Object()));
        // The list's content is stored and not the list itself, because the rows are instantiated
        // directly under it.
        screen.scrollContents.push_back(WeakRef(&list.Content().Object()));
        screen.loadingObjects.push_back(WeakRef(&loading.Object()));
    }

    // Ends at 50 + 190 = 240 above the bottom edge, 10 below the lists.
    // GenerateSelfLeaderboardItem places a row of the same template here, and its height of 160
    // fits.
    Ui own = ui.Child("SelfRecord").Anchor(Ui::kBottom).Size(1000, 190).Offset(0, 50);
    own.Column(0, {}, TextAnchor::MiddleCenter);
    screen.selfRecordParent = WeakRef(&own.Object());
}

// The row template used both for the lists and for the pinned own row. It is laid out from the
// right: the rank takes 30 to 160 from that edge, the look 175 to 307 and the name 330 to 710,
// while the score stands at the left. Moving one block means checking its neighbour's range.
void List_LeaderboardItem::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Size(1000, 160);
    auto& row = ui.Add<List_LeaderboardItem>();
    row.itemBackground = WeakRef(&ui.Sliced("Leaderboard/Row"));
    // Kept beside the ordinary background for the player's own row; the panel passes the own flag
    // to the row's Setup.
    row.selfItemBG = SpriteOf("Leaderboard/Row_Self");
    Text& rank = ui.Child("Rank").Anchor(Ui::kRight).Size(130, 90).Offset(-30, 0).Label("-", "Heading", TextAnchor::MiddleCenter);
    rank.wrap = false;
    row.rankText = WeakRef(&rank);
    Ui look = ui.Child("Look").Anchor(Ui::kRight).Size(132, 132).Offset(-175, 0);
    row.avatarImage = WeakRef(&look.Child("Avatar").Stretch({10, 10, 10, 10}).Picture("Cosmetics/Avatar_Default"));
    row.frameImage = WeakRef(&look.Child("Frame").Stretch().Picture("Frames/Frame_01"));
    Text& name = ui.Child("Name").Anchor(Ui::kRight).Size(380, 80).Offset(-330, 0).Label("", "Heading", TextAnchor::MiddleRight);
    name.wrap = false;
    row.profileNameText = WeakRef(&name);
    Ui score = ui.Child("Score").Anchor(Ui::kLeft).Size(250, 76).Offset(30, 0);
    score.Fill("navyDeep", "pill").color.a = 0.6f;
    row.leaderboardCurrencyIcon = WeakRef(&score.Child("Icon").Anchor(Ui::kRight).Size(60, 60).Offset(-14, 0).Picture("Coin"));
    // The right margin of 80 clears the icon, which takes 14 + 60 = 74.
    row.leaderboardCurrencyText = WeakRef(&score.Child("Amount").Stretch({16, 80, 0, 0}).Label("0", "Amount",
                                                                                              TextAnchor::MiddleCenter));
    row.leaderboardCurrencyText->wrap = false;
    row.leaderboardCurrencyText->fontSize = 34;
    Ui ticket = ui.Child("Ticket").Anchor(Ui::kLeft).Size(150, 70).Offset(290, 0);
    row.ticketIcon = WeakRef(&ticket.Child("Icon").Anchor(Ui::kRight).Size(56, 56).Offset(-4, 0).Picture("CRC"));
    row.ticketText = WeakRef(&ticket.Child("Amount").Stretch({0, 60, 0, 0}).Label("0", "Amount", TextAnchor::MiddleCenter));
    // The ticket starts hidden, so a coin row shows the score alone.
    ticket.Object().SetActive(false);
    row.ticket = WeakRef(&ticket.Object());
}
