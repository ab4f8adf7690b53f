// The layout of the result screen: the arena at the top, the level-up banner, the four player
// rows, the draw banner, the local player's rewards and the close button.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/CatalogueWidget.h"
#include "framework/cosmetics/CosmeticPreview.h"
#include "framework/FriendStatusWidget.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "match/MatchResultItem.h"
#include "match/MatchResultRewardItem.h"
#include "match/Panel_MatchResult.h"

namespace {

// A row is 185 - 20 = 165 high, which leaves a gap of 20 between rows stacked one slot apart.
constexpr float kRowWidth = 900, kRowHeight = Panel_MatchResult::kRowSlot - 20;
constexpr float kSectionTop = 450;  // the rows' block under the arena and the banner, once settled
// The block starts 450 + 120 = 570 below the top edge and settles at 450.
constexpr float kSectionRise = 120;  // how far below that it starts

// Gives null when there is no current catalogue, so a template can still be built, without these
// pictures.
std::shared_ptr<const Sprite> SpriteOf(const char* key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// The row's coin burst of the bet operations, over the bet's amount.
ParticleSystem& BuildCoinBurst(Ui bet) {
    Ui burst = bet.Child("CoinParticle").Anchor(Ui::kCenter).Size(10, 10);
    auto& coins = burst.Add<ParticleSystem>();
    coins.sprite = SpriteOf("Currency/Coin");
    // It neither starts by itself nor is active once built, so whoever uses it must turn the
    // object on and play it.
    coins.playOnAwake = false;
    coins.loop = false;
    coins.duration = 0.4f;
    // No steady stream: the coins come from the single burst entry below, and without looping they
    // come once per play.
    coins.rateOverTime = 0;
    coins.bursts = {{0, 14}};
    coins.startLifetime = {0.5f, 0.8f};
    coins.startSpeed = {220, 380};
    coins.startSize = {26, 40};
    coins.gravityModifier = 40;
    coins.shapeRadius = 20;
    burst.Object().SetActive(false);
    return coins;
}

// Builds one row and wires its parts into the MatchResultItem. Index 0 is the local player's row:
// it gets the highlighted frame and no friend widget.
MatchResultItem& BuildRow(Ui section, int index) {
    // Rows start one slot apart below the winner's free place, from -185 for the first to -740 for
    // the fourth. These are starting values: StackRows sets y again once it is known which rows
    // show.
    Ui row = section.Child("Player" + std::to_string(index + 1))
                 .Anchor(Ui::kTop)
                 .Pivot(Ui::kTop)
                 .Size(kRowWidth, kRowHeight)
                 .Offset(0, -static_cast<float>(index + 1) * Panel_MatchResult::kRowSlot);
    row.Frame(index == 0 ? "tabSelected" : "row");
    auto& item = row.Add<MatchResultItem>();
    Ui avatar = row.Child("Avatar").Anchor(Ui::kRight).Size(140, 140).Offset(-100, 0);
    // The silhouette that stands in before the player is known, under the avatar.
    Ui preFound = avatar.Child("PreFoundAvatar").Stretch({12, 12, 12, 12});
    preFound.Picture("UI/Icon_Person");
    // Off from the start, since on this screen a row is filled from a known profile before it is
    // turned on.
    preFound.Object().SetActive(false);
    item.preFoundAvatarImage = WeakRef(&preFound.Object());
    // Made after the silhouette and before the frame, so the picture covers the one and lies under
    // the other.
    item.avatarImage = WeakRef(&avatar.Child("Picture").Stretch({12, 12, 12, 12}).Picture("Cosmetics/Avatar_Default"));
    item.frameImage = WeakRef(&avatar.Child("Frame").Stretch().Picture("Cosmetics/Frame_Default"));
    Ui found = avatar.Child("Found").Anchor(Ui::kBottomLeft).Size(56, 56).Offset(10, 10);
    item.foundImage = WeakRef(&found.Picture("UI/Icon_Check"));
    found.Object().SetActive(false);
    Ui crown = avatar.Child("WinnerCrown").Anchor(Ui::kTop).Size(80, 80).Offset(0, 30);
    crown.Picture("UI/Icon_Crown");
    crown.Object().SetActive(false);
    item.winnerCrown = WeakRef(&crown.Object());

    Ui name = row.Child("Name").Anchor(Ui::kRight).Size(420, 80).Offset(-420, 20);
    item.nameText = WeakRef(&name.Label("", "Heading"));
    // Same width and right offset as the name, 56 lower, so the two read as one column.
    Ui level = row.Child("Level").Anchor(Ui::kRight).Size(420, 56).Offset(-420, -36);
    // The plate behind the level of the row's level operation, left without a picture.
    Ui plate = level.Child("Plate").Anchor(Ui::kRight).Size(90, 52);
    Image& plateImage = plate.Fill("shadow", "pill");
    // FillRow turns on the text's own object, not this plate, so the level shows here without a
    // background.
    plate.Object().SetActive(false);
    item.levelImage = WeakRef(&plateImage);
    Text& levelText = level.Child("Text").Stretch().Label("", "BodyMuted");
    item.levelText = WeakRef(&levelText);

    // The bet of the row's bet operations, hidden until one of them shows it.
    Ui bet = row.Child("Bet").Anchor(Ui::kLeft).Size(200, 64).Offset(280, 0);
    bet.Fill("shadow", "pill");
    Ui betRow = bet.Child("Row").Stretch({12, 12, 4, 4}).Row("xs", {}, TextAnchor::MiddleCenter);
    betRow.Child("Icon").Size(48, 48).Picture("Currency/Coin");
    Text& betText = betRow.Child("Amount").Size(120, 56).Label("0", "Amount", TextAnchor::MiddleCenter);
    // Keeps the amount on one line inside the narrow pill.
    betText.wrap = false;
    item.betAmountText = WeakRef(&betText);
    item.coinParticle = WeakRef(&BuildCoinBurst(bet));
    // The coin burst is a child of this object, so it cannot be seen until the bet itself is
    // turned on too.
    bet.Object().SetActive(false);

    // Other players' rows offer friendship between the name and the badge; the local row has none.
    if (index > 0) {
        Ui friendship = row.Child("FriendStatus").Anchor(Ui::kLeft).Size(96, 96).Offset(225, 0);
        // Left empty in the local row, which is why SetUpMatchResult asks for the friend status on
        // opponents' rows only.
        item.friendUIStatus = WeakRef(InstantiateWidget<FriendStatusWidget>(friendship.Object()));
    }

    Ui badge = row.Child("RankBadge").Anchor(Ui::kLeft).Size(120, 120).Offset(100, 0);
    auto& rank = badge.Add<PlayerRankStateAnimation>();
    rank.image = WeakRef(&badge.Picture("UI/Icon_Crown"));
    // Crown for a single winner, trophy for a winning team, star for second place. Both kinds of
    // loss share the empty star, so a lost team match looks like a lost single one.
    rank.winnerSprite = SpriteOf("UI/Icon_Crown");
    rank.winnerTeamSprite = SpriteOf("UI/Icon_Trophy");
    rank.secondWinnerSprite = SpriteOf("UI/Icon_Star");
    rank.looserSprite = SpriteOf("UI/Icon_StarEmpty");
    rank.looserTeamSprite = SpriteOf("UI/Icon_StarEmpty");
    Ui glow = badge.Child("Glow").Anchor(Ui::kCenter).Size(180, 180);
    glow.Picture("UI/Glow");
    glow.Object().SetAsFirstSibling();
    glow.Object().SetActive(false);
    rank.particleGameObject = WeakRef(&glow.Object());
    badge.Add<MatchWinnerBadgeAnimation>();
    // PlayBadge and FillRow reach the badge through this reference, and OnCreatedChecks counts a
    // row without it as missing.
    item.playerRankStateAnimation = WeakRef(&rank);
    return item;
}

}  // namespace

// Builds the object tree and fills the panel's editor-set references with it, the same ones
// OnCreatedChecks looks for. Parts that the panel reveals later are built inactive, so a new one
// should start hidden in the same way.
void Panel_MatchResult::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    Ui screen = Ui::Root(root);
    auto& panel = screen.Add<Panel_MatchResult>();
    screen.Child("Background").Stretch().Picture("UI/Background_Main", false);

    Ui arena = screen.Child("ArenaIcon").Anchor(Ui::kTop).Size(190, 190).Offset(0, -155);
    panel.arenaIcon = WeakRef(&arena.Picture("ArenaType_NormalTwo"));

    // The outcome of a decided match, and the draw banner that scales in after a tie, in one place
    // under the arena.
    Ui outcome = screen.Child("Outcome").Anchor(Ui::kTop).Size(700, 130).Offset(0, -335);
    outcome.Frame("ribbon");
    Text& outcomeText = outcome.Child("Text").Stretch().Label("", "Title", TextAnchor::MiddleCenter);
    outcomeText.wrap = false;
    panel.outcomeText = WeakRef(&outcomeText);
    outcome.Object().SetActive(false);
    panel.outcomeBanner = WeakRef(&outcome.Object());
    // Same size and offset as the outcome banner. They do not overlap in use, because ShowOutcome
    // runs only without a tie and this one is turned on only in the tie chain.
    Ui draw = screen.Child("Draw").Anchor(Ui::kTop).Size(700, 130).Offset(0, -335);
    draw.Frame("ribbon");
    draw.Child("Text").Stretch().Label("مساوی!", "Title", TextAnchor::MiddleCenter);
    draw.Object().SetActive(false);
    panel.drawGameObject = WeakRef(&draw.Object());

    Ui levelUp = screen.Child("LevelUp").Anchor(Ui::kCenter).Size(900, 1000);
    Ui glow = levelUp.Child("Particle").Anchor(Ui::kCenter).Size(860, 860).Offset(0, 80);
    glow.Picture("UI/Glow");
    // Hidden separately from its section, because ShowLevelUp turns the section on at once and the
    // glow a second later.
    glow.Object().SetActive(false);
    panel.levelUpParticle = WeakRef(&glow.Object());
    Ui star = levelUp.Child("Star").Anchor(Ui::kCenter).Size(420, 420).Offset(0, 80);
    // ShowLevelUp swaps this picture for the star that belongs to the new level.
    panel.levelStarImage = WeakRef(&star.Picture("Star_1"));
    Ui number = star.Child("Number").Anchor(Ui::kCenter).Size(300, 200);
    Text& numberText = number.Label("", "Display", TextAnchor::MiddleCenter);
    numberText.wrap = false;
    panel.levelNumberText = WeakRef(&numberText);
    Text& title = levelUp.Child("Title").Anchor(Ui::kBottom).Size(900, 240).Offset(0, 150).Label(
        "سطح جدید!", "Display", TextAnchor::MiddleCenter);
    title.wrap = false;
    levelUp.Object().SetActive(false);
    panel.levelUpSection = WeakRef(&levelUp.Object());

    // Five places of rows: the four players and, above them, the place a winning opponent's row
    // rises to. The screen stacks the shown rows in the middle of the block.
    const float blockHeight = Panel_MatchResult::kRowSlots * Panel_MatchResult::kRowSlot;
    // An empty object that marks where the block ends up. It shares anchor, pivot and size with
    // PlayerSection, so moving the block to its position is a plain rise of 120; change one and
    // the other has to follow. The height is 5 x 185 = 925.
    Ui settle = screen.Child("PlayerSectionSettleTarget").Anchor(Ui::kTop).Pivot(Ui::kTop).Size(kRowWidth, blockHeight)
                    .Offset(0, -kSectionTop);
    panel.PlayerSectionSettleTarget = WeakRef(&settle.Object());
    Ui section = screen.Child("PlayerSection").Anchor(Ui::kTop).Pivot(Ui::kTop).Size(kRowWidth, blockHeight)
                     .Offset(0, -kSectionTop - kSectionRise);
    // A child of the block, so it travels up with it and still marks the right place when the
    // winner rises afterwards. StackRows shifts it to fit the number of rows.
    Ui winner = section.Child("OpponentWinnerSettleTarget").Anchor(Ui::kTop).Pivot(Ui::kTop)
                    .Size(kRowWidth, kRowHeight).Offset(0, 0);
    panel.opponentWinnerSettleTarget = WeakRef(&winner.Object());
    // The order counts: the first row pushed becomes selfItem, the other three the opponents.
    // SetUpMatchResult fills nothing with any other number.
    for (int i = 0; i < 4; ++i) panel.playerItems.push_back(WeakRef(&BuildRow(section, i)));
    panel.PlayerSection = WeakRef(&section.Object());

    // Marks the rewards' final place, 100 above where they start (450 against 350 from the bottom
    // edge).
    Ui rewardsSettle = screen.Child("SelfRewardSettleTarget").Anchor(Ui::kBottom).Size(kRowWidth, 200).Offset(0, 450);
    panel.selfRewardSettleTarget = WeakRef(&rewardsSettle.Object());
    Ui rewards = screen.Child("SelfRewards").Anchor(Ui::kBottom).Size(kRowWidth, 200).Offset(0, 350);
    // The row layout centres the cards, so SpawnRewards can add them one by one without placing
    // them.
    rewards.Row("m", {}, TextAnchor::MiddleCenter);
    panel.selfRewardTransform = WeakRef(&rewards.Object());

    Ui buttons = screen.Child("Buttons").Anchor(Ui::kBottom).Size(520, 150).Offset(0, 150);
    auto& close = GameButton::Build(buttons, "CloseButton", ButtonKind::Primary, "ادامه", {480, 140});
    // The listener holds the panel weakly, so a click that comes after it is gone does nothing.
    close.button->onClick.AddPersistentListener([self = WeakRef(&panel)] {
        if (self) self->Close();
    });
    // Kept for ShowLevelUp, which hides the button while the banner is up and brings it back with
    // the rows.
    panel.closeButton = WeakRef(&close.GetGameObject());
}

// The card that SpawnRewards copies for a reward, found through prefabRewards. Its
// MatchResultRewardItem must sit on the root, because the copy is asked for that component
// directly.
void Panel_MatchResult::BuildRewardTemplate(GameObject& root) {
    Ui card = Ui(root).Size(170, 190);
    card.Frame("row");
    auto& item = card.Add<MatchResultRewardItem>();
    item.icon = WeakRef(&card.Child("Icon").Anchor(Ui::kCenter).Size(110, 110).Offset(0, 24).Picture("Currency/Coin"));
    // Lies on the same spot as the icon, at nearly the same size. Both are handed to the item,
    // whose Setup receives the reward.
    Ui preview = card.Child("Preview").Anchor(Ui::kCenter).Size(120, 120).Offset(0, 24);
    item.inventoryContentController = WeakRef(InstantiateWidget<CosmeticPreview>(preview.Object()));
    Text& amount = card.Child("Amount").StretchWidth(60, 0).Offset(0, 20).Label("", "Amount", TextAnchor::MiddleCenter);
    amount.wrap = false;
    item.amount = WeakRef(&amount);
}
