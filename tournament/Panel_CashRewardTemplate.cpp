// The tournament screen's layout: the back and help buttons and the title, the banner strip with
// its page dots, the countdown to the tournament's end and the two tabs (quests at the right,
// where a right-to-left reader starts). The quests tab holds the countdown to the new quests,
// the chest card (the chest with its prize, and the key progress or the ready chest) and the list
// of quest rows; the board tab its list of rows, the player's pinned row and its two limits. And
// the quest row and board row templates.
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/PagedScrollView.h"
#include "framework/ui/UiAnimators.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "tournament/CashRewardChestPresenter.h"
#include "tournament/CashRewardLeaderboardItem.h"
#include "tournament/CashRewardQuestItem.h"
#include "tournament/Panel_CashReward.h"

namespace {

// The strip, both pages and the second page's offset share this size. 1000 / 525 is 1.905, the
// same shape as the screen's kBannerWidth by kBannerHeight (1137 / 597), so a picture of that
// shape fills a page without visible stretching; change the two pairs together.
constexpr float kBannerPageWidth = 1000;
constexpr float kBannerPageHeight = 525;

// Gives null when no catalogue is current, so a sprite field filled from here can be null.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

Color ThemeColour(const char* name) { return Ui::Theme().Colour(name); }

// Wrapping is switched off for every caption; the callers with longer texts, the chest hint and
// the prize tip, turn it on again through the returned reference.
Text& Caption(Ui ui, std::string text, std::string_view style, float size, TextAnchor align = TextAnchor::MiddleCenter) {
    Text& label = ui.Label(std::move(text), style, align);
    label.fontSize = size;
    label.wrap = false;
    return label;
}

// A dark pill with a clock and a countdown, `title` before it.
WeakRef<Text> BuildCountdown(Ui parent, const std::string& name, const std::string& title, float offsetY) {
    // The time starts as an empty text, and its weak reference is handed back for the screen to
    // keep as the place to write to. Clock and title sit at the right and the time at the left, in
    // right-to-left reading order.
    Ui pill = parent.Child(name).Anchor(Ui::kTop).Size(760, 84).Offset(0, offsetY);
    // Fill gives the theme's colour and only the alpha is changed here, so the pill still follows
    // the theme.
    pill.Fill("navyDeep", "pill").color.a = 0.8f;
    pill.Child("Clock").Anchor(Ui::kRight).Size(60, 60).Offset(-36, 0).Picture("UI/Icon_Clock");
    Caption(pill.Child("Title").Anchor(Ui::kRight).Size(300, 70).Offset(-110, 0), title, "Body", 36, TextAnchor::MiddleRight);
    Text& timer = Caption(pill.Child("Timer").Anchor(Ui::kLeft).Size(320, 70).Offset(40, 0), "", "Amount", 42);
    return WeakRef(&timer);
}

// A tab button of the bar; taps switch to `index`.
void BuildTab(Ui row, Panel_CashReward& screen, int32_t index, const std::string& name, const std::string& title,
              WeakRef<Image>& face, WeakRef<Text>& label) {
    Ui tab = row.Child(name).Size(470, 116);
    Image& image = tab.Sliced("CashReward/Tab_Off");
    // Both tabs are built with the off picture. `face` and `label` refer to the screen's own
    // fields and are filled here, so that the look can be changed later without searching the
    // tree.
    image.raycastTarget = true;
    face = WeakRef(&image);
    auto& button = tab.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&image);
    // The listener holds the screen weakly: it does not keep a destroyed screen alive, and a tap
    // that arrives after it is gone does nothing.
    button.onClick.AddPersistentListener([self = WeakRef(&screen), index] {
        if (self) self->SwitchTab(index);
    });
    Text& text = Caption(tab.Child("Label").Stretch(), title, "Heading", 44);
    text.effect.kind = TextEffect::Kind::Outline;
    text.effect.size = 3;
    text.effect.color = ThemeColour("navyDeep");
    label = WeakRef(&text);
}

// The chest takes the right side of the card, 250 wide at 30 from the edge, and two sections share
// the space beside it with the same insets: 310 on the right clears the chest's 280. One section
// is the key progress, the other the claim; they cover the same area, so just one of them should
// be active at a time.
void BuildChestCard(Ui tab, Panel_CashReward& screen) {
    Ui card = tab.Child("ChestCard").Anchor(Ui::kTop).Size(1000, 300).Offset(0, -110);
    card.Frame("card");
    auto& questChest = CashRewardChestPresenter::Build(card, "QuestChest", 250);
    Ui(questChest.GetGameObject()).Anchor(Ui::kRight).Offset(-30, 10);
    screen.questChest = WeakRef(&questChest);
    // The picture has to take touches for a tap to reach the button, which is added to the chest's
    // own object. Build must have set chestImage by now, as it is used without a test. The button
    // starts switched off, and this builder gives it no listener.
    screen.questChest->chestImage->raycastTarget = true;
    auto& chestButton = screen.questChest->GetGameObject().AddComponent<Button>();
    chestButton.targetGraphic = WeakRef<Graphic>(screen.questChest->chestImage.Get());
    chestButton.SetInteractable(false);
    screen.chestButton = WeakRef(&chestButton);

    Ui progress = card.Child("ChestProgressSection").Stretch({40, 310, 30, 30});
    Caption(progress.Child("Title").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(620, 70), "کلید جمع کن تا صندوقچه باز شود",
            "Heading", 38, TextAnchor::MiddleRight);
    Ui bar = progress.Child("Bar").Anchor(Ui::kCenter).Size(560, 48).Offset(20, -20);
    auto& slider = CashRewardChestPresenter::BuildKeyBar(bar);
    screen.progressSlider = WeakRef(&slider);
    Ui keys = progress.Child("Keys").Anchor(Ui::kBottom).Size(300, 70).Offset(20, 0);
    keys.Child("Key").Anchor(Ui::kRight).Size(64, 64).Offset(-20, 0).Picture("CashReward/Key");
    // The right inset of 90 keeps the count clear of the key, 64 wide at 20 from that edge.
    screen.chestProgressText = WeakRef(&Caption(keys.Child("Count").Stretch({0, 90, 0, 0}), "", "Amount", 40));
    screen.chestProgressSection = WeakRef(&progress.Object());

    Ui claim = card.Child("ChestClaimSection").Stretch({40, 310, 30, 30});
    Caption(claim.Child("Title").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(620, 70), "صندوقچه آماده‌ی باز شدن است!",
            "Heading", 40, TextAnchor::MiddleRight);
    Caption(claim.Child("Hint").Anchor(Ui::kCenter).Size(620, 110).Offset(0, -40), "همه‌ی کلیدهای این صندوقچه را جمع کرده‌ای",
            "Body", 34, TextAnchor::MiddleRight).wrap = true;
    // The progress section stays active, so a card that has no state yet shows the progress and
    // not a chest to claim.
    claim.Object().SetActive(false);
    screen.chestClaimSection = WeakRef(&claim.Object());
}

}  // namespace

// Builds the screen from back to front and fills the component's editor-set fields on the way.
// Later children lie over earlier ones, so the background comes first and the loading overlay
// last. The blocks under the title hang at fixed offsets from the top; a change of one height
// means moving those below it.
void Panel_CashReward::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_CashReward>();
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
    auto self = WeakRef(&screen);
    auto& back = GameButton::BuildBack(ui);
    Ui(back.GetGameObject()).Anchor(Ui::kTopLeft).Offset(96, -96);
    back.button->onClick.AddPersistentListener([self] {
        if (self) self->Close();
    });
    auto& help = GameButton::BuildIcon(ui, "HelpButton", "UI/Icon_Info", 110);
    Ui(help.GetGameObject()).Anchor(Ui::kTopRight).Offset(-96, -96);
    help.button->onClick.AddPersistentListener([self] {
        if (self) self->OpenPopupTutorial();
    });
    Caption(ui.Child("Title").Anchor(Ui::kTop).Size(700, 110).Offset(0, -96), "مسابقه‌ی جایزه‌ی نقدی", "Title", 56);

    // The banners: pages side by side in a clipped strip that swipes and snaps.
    Ui strip = ui.Child("Banners").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(kBannerPageWidth, kBannerPageHeight).Offset(0, -185);
    // The pages are 2000 wide in a strip of 1000. The mask cuts off what lies outside the strip,
    // while the scroll view moves `pages`, its content.
    strip.Add<RectMask2D>();
    Ui pages = strip.Child("Pages").Anchor(Ui::kTopLeft).Size(kBannerPageWidth * 2, kBannerPageHeight);
    auto& scroll = strip.Add<PagedScrollView>();
    scroll.content = WeakRef(&pages.Rect());
    screen.bannerScroll = WeakRef(&scroll);
    Image& main = pages.Child("MainBanner").Anchor(Ui::kTopLeft).Size(kBannerPageWidth, kBannerPageHeight).Picture(
        "CashReward/Banner_Main", false);
    // Nothing here gives the strip a graphic of its own, so the pictures take the touches that a
    // swipe starts with.
    main.raycastTarget = true;
    screen.mainBanner = WeakRef(&main);
    // Page 1 starts one page width to the right of page 0, at x = 1000. Both begin with the same
    // picture.
    Image& second = pages.Child("SecondaryBanner").Anchor(Ui::kTopLeft).Size(kBannerPageWidth, kBannerPageHeight)
                        .Offset(kBannerPageWidth, 0)
                        .Picture("CashReward/Banner_Main", false);
    second.raycastTarget = true;
    screen.secondaryBanner = WeakRef(&second);
    // Replaces the field's default of 3: the count has to match the two pages and the two dots
    // built here.
    screen.bannersCount = 2;
    screen.dotOnColor = ThemeColour("primary");
    screen.dotOffColor = ThemeColour("navyStroke");
    // The strip hangs from its top edge, so it ends at 185 + 525 = 710, and the dots are placed
    // just below that at 722.
    Ui dots = ui.Child("PageDots").Anchor(Ui::kTop).Size(120, 30).Offset(0, -722).Row(24, {}, TextAnchor::MiddleCenter);
    // The dots are stored in page order, and dot 0 is lit because page 0 is in view at first. The
    // two fill names are the ones behind dotOnColor and dotOffColor, so a later repaint gives the
    // same look.
    for (int i = 0; i < 2; ++i) {
        Image& dot = dots.Child("Dot" + std::to_string(i)).Size(26, 26).Fill(i == 0 ? "primary" : "navyStroke", "pill");
        screen.bannerPageDots.push_back(WeakRef(&dot));
    }
    screen.tournamentTimer = BuildCountdown(ui, "TournamentTimer", "پایان مسابقه", -760);

    Ui bar = ui.Child("Tabs").Anchor(Ui::kTop).Size(980, 130).Offset(0, -870);
    bar.Sliced("UI/Panel");
    // Inside the side insets of 8 the row is 980 - 16 = 964 wide. Two tabs of 470 and the gap of
    // 16 take 956, so a wider tab or a third one does not fit.
    Ui tabRow = bar.Child("Row").Stretch({8, 8, 6, 6}).Row(16, {}, TextAnchor::MiddleCenter);
    BuildTab(tabRow, screen, 0, "QuestTabButton", "ماموریت‌ها", screen.questTabButtonImage, screen.questTabButtonText);
    BuildTab(tabRow, screen, 1, "LeaderboardTabButton", "جدول مسابقه", screen.leaderboardTabButtonImage,
             screen.leaderboardTabButtonText);
    screen.activeTabSprite = SpriteOf("CashReward/Tab_On");
    screen.deactiveTabSprite = SpriteOf("CashReward/Tab_Off");
    screen.activeTabFontColor = ThemeColour("tabOnText");
    screen.deactiveTabFontColor = ThemeColour("tabOffText");
    // The pictures are numbered from 1 and the list from 0, so Chest_1 is at index 0. A null
    // sprite is pushed all the same, which keeps the later chests at their own index.
    for (int i = 1; i <= CashRewardChestPresenter::kChestPictures; ++i) screen.chestSprites.push_back(SpriteOf("CashReward/Chest_" + std::to_string(i)));

    // The tab bar is placed 870 down and is 130 high, so it reaches 1000 at most. The top inset of
    // 1010 leaves the rest of the screen to the tabs, whatever its height.
    Ui body = ui.Child("Body").Anchors({0, 0}, {1, 1}).Stretch({0, 0, 1010, 0});
    // The quests tab.
    Ui quests = body.Child("QuestTab").Stretch();
    screen.questTab = WeakRef(&quests.Object());
    // The pill lies in a section of the same size, so hiding the section hides clock, title and
    // time together.
    Ui questTimerUi = quests.Child("QuestTimerSection").Anchor(Ui::kTop).Size(760, 84).Offset(0, -10);
    screen.questTimerSection = WeakRef(&questTimerUi.Object());
    screen.questTimer = BuildCountdown(questTimerUi, "QuestTimer", "ماموریت‌های تازه", 0);
    BuildChestCard(quests, screen);
    // The chest card ends no lower than 110 + 300 = 410, so the list starts at 430. The stretch on
    // the next line ties the list to its holder, whose height depends on the screen.
    auto& questList = ListView::Build(quests.Child("Quests").Stretch({40, 40, 430, 40}), "List", {1000, 460});
    Ui(questList.GetGameObject()).Anchors({0, 0}, {1, 1}).Stretch();
    screen.questParent = WeakRef(&questList.Content().Object());

    // The board tab: the list, the pinned row and the two places it is held between.
    Ui board = body.Child("LeaderboardTab").Stretch();
    // The quests stay active and the board is switched off, so the two tabs never lie over each
    // other before the first switch.
    board.Object().SetActive(false);
    screen.leaderboardTab = WeakRef(&board.Object());
    auto& boardList = ListView::Build(board.Child("Board").Stretch({40, 40, 10, 40}), "List", {1000, 820});
    Ui(boardList.GetGameObject()).Anchors({0, 0}, {1, 1}).Stretch();
    screen.leaderboardParent = WeakRef(&boardList.Content().Object());
    // The handler drops the scroll position it is given; OnLeaderboardScroll has to find out for
    // itself where things are.
    boardList.scroll->onValueChanged.AddListener([self](Vector2) {
        if (self) self->OnLeaderboardScroll();
    });
    // Two empty objects that only mark positions. The pinned row is built with the same anchor and
    // offset as the lower mark, so the two values of 115 belong together.
    Ui top = board.Child("TopPos").Anchor(Ui::kTop).Size(10, 10).Offset(0, -90);
    Ui bottom = board.Child("BottomPos").Anchor(Ui::kBottom).Size(10, 10).Offset(0, 115);
    screen.topPos = WeakRef(&top.Rect());
    screen.bottomPos = WeakRef(&bottom.Rect());
    Ui pinned = board.Child("PlayerRow").Anchor(Ui::kBottom).Size(1000, 160).Offset(0, 115);
    // Has to come before BuildTemplate: that call finds the component on the object and fills it,
    // so `own` is the one with its fields set and no second one is added.
    auto& own = pinned.Add<CashRewardLeaderboardItem>();
    CashRewardLeaderboardItem::BuildTemplate(pinned.Object());
    screen.leaderboardPlayerItem = WeakRef(&own);
    screen.player = WeakRef(&pinned.Rect());
    pinned.Object().SetActive(false);

    screen.loading = WeakRef(&LoadingAnimation::Build(root));
}

// Lays out one quest row of 1000 by 220: the icon at the right, the text with either the progress
// or the claim button under it, and the rewards at the left. The parts are only placed and
// recorded in the row's fields; the description and the counts stay empty.
void CashRewardQuestItem::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Size(1000, 220);
    // A component already on the object is filled and not doubled, so a caller may add one
    // beforehand and hold on to it.
    auto* existing = root.GetComponent<CashRewardQuestItem>();
    auto& row = existing ? *existing : ui.Add<CashRewardQuestItem>();
    // The three backgrounds are looked up once here, so a change of the row's look needs just a
    // change of sprite.
    row.normalBackground = SpriteOf("CashReward/Quest_Normal");
    row.goldBackground = SpriteOf("CashReward/Quest_Gold");
    row.doneBackground = SpriteOf("CashReward/Quest_Done");
    row.background = WeakRef(&ui.Sliced("CashReward/Quest_Normal"));
    Ui iconPlate = ui.Child("IconPlate").Anchor(Ui::kRight).Size(150, 150).Offset(-30, 0);
    iconPlate.Fill("navyDeep", "medium").color.a = 0.5f;
    row.questIcon = WeakRef(&iconPlate.Child("Icon").Stretch({14, 14, 14, 14}).Picture("CashReward/Quest_Match"));
    // The right edge is at 200, past the icon plate's 30 + 150 = 180, and the width of 540 ends
    // where the rewards begin: 1000 - 200 - 540 = 260, which is their offset of 30 plus their
    // width of 230. A longer text has to wrap, as there is no room sideways.
    Text& description = ui.Child("Description").Anchor(Ui::kRight).Pivot({1, 1}).Size(540, 120).Offset(-200, 100).Label(
        "", "Heading", TextAnchor::MiddleRight);
    description.fontSize = 32;
    description.wrap = true;
    row.questDescription = WeakRef(&description);

    // Shares its place with the Completed block, which starts hidden. The two overlap, so one has
    // to be switched off when the other is shown.
    Ui uncompleted = ui.Child("Uncompleted").Anchor(Ui::kRight).Size(500, 60).Offset(-200, -52);
    // The left inset of 130 leaves 20 between the track and the 110 wide progress text.
    Ui track = uncompleted.Child("Track").Stretch({130, 0, 10, 10});
    track.Frame("progressTrack");
    Image& fill = track.Child("Fill").Stretch({6, 6, 6, 6}).Frame("progressFill");
    // A filled picture shows a share of itself and keeps its rectangle, so the border of 6 inside
    // the track stays the same at any progress.
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillOrigin = 1;  // grows from the right, where a Persian reader starts
    row.progressBar = WeakRef(&fill);
    row.progress = WeakRef(&Caption(uncompleted.Child("Progress").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(110, 60), "", "Amount", 34));
    row.uncompleted = WeakRef(&uncompleted.Object());

    Ui completed = ui.Child("Completed").Anchor(Ui::kRight).Size(500, 90).Offset(-200, -52);
    auto& claim = GameButton::Build(completed, "ClaimButton", ButtonKind::Success, "دریافت", {300, 90});
    Ui(claim.GetGameObject()).Anchor(Ui::kRight).Pivot({1, 0.5f});
    claim.button->onClick.AddPersistentListener([self = WeakRef(&row)] {
        if (self) self->OnClaimClick();
    });
    row.button = claim.button;
    completed.Object().SetActive(false);
    row.completed = WeakRef(&completed.Object());

    // The rewards, at the left: CRC above, keys below.
    Ui rewards = ui.Child("Rewards").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(230, 180).Offset(30, 0);
    rewards.Fill("navyDeep", "medium").color.a = 0.45f;
    Ui crc = rewards.Child("Crc").Anchor(Ui::kTop).Size(210, 80).Offset(0, -8);
    row.rewardIcon = WeakRef(&crc.Child("Icon").Anchor(Ui::kRight).Size(70, 70).Offset(-8, 0).Picture("CRC"));
    row.crcCount = WeakRef(&Caption(crc.Child("Count").Stretch({0, 86, 0, 0}), "", "Amount", 38));
    Ui key = rewards.Child("Key").Anchor(Ui::kBottom).Size(210, 80).Offset(0, 8);
    key.Child("Icon").Anchor(Ui::kRight).Size(64, 64).Offset(-10, 0).Picture("CashReward/Key");
    row.keyCount = WeakRef(&Caption(key.Child("Count").Stretch({0, 86, 0, 0}), "", "Amount", 38));

    // The claim effects fly up from the rewards.
    Ui flyingCrc = ui.Child("DoneRewardAnimation").Anchor(Ui::kLeft).Size(110, 110).Offset(150, 20);
    // The flying picture and its count are objects of their own, apart from those on the rewards
    // plate, so the amounts there stay in place while the effect plays.
    row.doneRewardAnimation = WeakRef(&flyingCrc.Picture("CRC"));
    row.crcClaimAnimationText = WeakRef(&Caption(flyingCrc.Child("Count").Anchor(Ui::kBottom).Size(200, 60).Offset(0, -40), "",
                                                 "Amount", 40));
    // Both effects use the same controller, each through its own animator, and both start inactive
    // so that neither is seen before a claim.
    auto& crcAnimator = flyingCrc.Add<Animator>();
    crcAnimator.controller = UiAnimators::Controller("CashRewardClaim");
    row.crcClaimAnimationAnimator = WeakRef(&crcAnimator);
    flyingCrc.Object().SetActive(false);
    Ui flyingKey = ui.Child("KeyClaimAnimation").Anchor(Ui::kLeft).Size(100, 100).Offset(150, -60);
    flyingKey.Child("Icon").Stretch().Picture("CashReward/Key");
    row.keyClaimAnimationText = WeakRef(&Caption(flyingKey.Child("Count").Anchor(Ui::kBottom).Size(200, 60).Offset(0, -36), "",
                                                 "Amount", 38));
    auto& keyAnimator = flyingKey.Add<Animator>();
    keyAnimator.controller = UiAnimators::Controller("CashRewardClaim");
    row.keyClaimAnimationAnimator = WeakRef(&keyAnimator);
    flyingKey.Object().SetActive(false);
    row.keyClaimAnimation = WeakRef(&flyingKey.Object());
}

// Lays out one board row of 1000 by 160. The player's pinned row is built by this same method, so
// a change here alters it too.
void CashRewardLeaderboardItem::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Size(1000, 160);
    auto* existing = root.GetComponent<CashRewardLeaderboardItem>();
    auto& row = existing ? *existing : ui.Add<CashRewardLeaderboardItem>();
    row.itemBackground = WeakRef(&ui.Sliced("Leaderboard/Row"));
    // Only stored here; the row itself is built with the normal picture.
    row.selfItemBG = SpriteOf("Leaderboard/Row_Self");
    row.rankText = WeakRef(&Caption(ui.Child("Rank").Anchor(Ui::kRight).Size(120, 90).Offset(-25, 0), "-", "Heading", 44));
    Ui look = ui.Child("Look").Anchor(Ui::kRight).Size(124, 124).Offset(-160, 0);
    // The avatar is inset by 10 on each side, 104 of 124, and the frame is built after it, so the
    // frame's border lies over the avatar's edge.
    row.avatarImage = WeakRef(&look.Child("Avatar").Stretch({10, 10, 10, 10}).Picture("Cosmetics/Avatar_Default"));
    row.frameImage = WeakRef(&look.Child("Frame").Stretch().Picture("Frames/Frame_01"));
    row.profileNameText = WeakRef(&Caption(ui.Child("Name").Anchor(Ui::kRight).Size(330, 80).Offset(-300, 0), "", "Heading", 38,
                                           TextAnchor::MiddleRight));
    Ui score = ui.Child("Score").Anchor(Ui::kLeft).Size(230, 76).Offset(25, 0);
    score.Fill("navyDeep", "pill").color.a = 0.6f;
    row.leaderboardCurrencyIcon = WeakRef(&score.Child("Icon").Anchor(Ui::kRight).Size(60, 60).Offset(-12, 0).Picture("CRC"));
    row.leaderboardCurrencyText = WeakRef(&Caption(score.Child("Amount").Stretch({16, 80, 0, 0}), "0", "Amount", 34));
    Ui ticket = ui.Child("Ticket").Anchor(Ui::kLeft).Size(150, 70).Offset(270, 0);
    row.ticketIcon = WeakRef(&ticket.Child("Icon").Anchor(Ui::kRight).Size(56, 56).Offset(-4, 0).Picture("CRC"));
    row.ticketText = WeakRef(&Caption(ticket.Child("Amount").Stretch({0, 60, 0, 0}), "0", "Amount", 30));
    // The ticket and the prize marker are both placed 270 from the left, and both start inactive;
    // shown together they would overlap.
    ticket.Object().SetActive(false);
    row.ticket = WeakRef(&ticket.Object());

    // The prize of a rank 1 to 10: its cards on a marker that explains itself when tapped.
    Ui marker = ui.Child("ChestImage").Anchor(Ui::kLeft).Size(200, 130).Offset(270, 0);
    Image& plate = marker.Sliced("CashReward/Prize_Plate");
    // The plate is the button's touch area: if it took no touches, a tap on it would have nothing
    // to hit.
    plate.raycastTarget = true;
    auto& tap = marker.Add<Button>();
    tap.targetGraphic = WeakRef<Graphic>(&plate);
    tap.onClick.AddPersistentListener([self = WeakRef(&row)] {
        if (self) self->OpenTip();
    });
    // The holder is laid out at 400 by 240 and drawn at half scale. It thus covers 200 by 120 and
    // fits the marker of 200 by 130, while the cards keep their full-size layout.
    Ui cards = marker.Child("Rewards").Anchor(Ui::kCenter).Size(400, 240).Scale(0.5f);
    cards.Row(0, {}, TextAnchor::MiddleCenter);
    row.rewardParent = WeakRef(&cards.Object());
    marker.Object().SetActive(false);
    row.chestImage = WeakRef(&marker.Object());
    // Its centre is 110 above the row's middle, past the row's half height of 80, so the tip
    // reaches into the space above the row.
    Ui tip = ui.Child("Tip").Anchor(Ui::kLeft).Size(420, 110).Offset(200, 110);
    tip.Frame("card");
    Caption(tip.Child("Text").Stretch({20, 20, 10, 10}), "جایزه‌ی این رتبه در پایان مسابقه", "Body", 32).wrap = true;
    tip.Object().SetActive(false);
    row.tip = WeakRef(&tip.Object());
}
