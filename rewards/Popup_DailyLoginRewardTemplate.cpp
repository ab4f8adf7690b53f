// The daily login dialog's layout: six day cards in two rows of three, the big card of day 7
// across under them, and the days-active track (milestone chests over a bar) at the foot; the
// claim button in the button row, the card's own close button in the corner.
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "rewards/DailyLoginRewardPresenter.h"
#include "rewards/DaysActiveRewardPresenter.h"
#include "rewards/Popup_DailyLoginReward.h"

namespace {

// Three day cards and their two gaps fill this exactly: 3 * 280 + 2 * 30 = 900.
constexpr float kWidth = 900;
constexpr Vector2 kDayCard{280, 320};
constexpr Vector2 kBigCard{kWidth, 250};
constexpr float kTrackHeight = 360;
constexpr float kSliderMax = 28;  // active days across the bar: the last chest's milestone

std::shared_ptr<const Sprite> SpriteOf(const char* key) {
    // Without a current catalogue the sprite is null and the layout is still built, just without
    // that picture.
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

std::string DayLabel(int day) { return "روز " + GameExtensions::ToFixFarsi(std::to_string(day)); }

// Sparkles rising over what can be claimed.
ParticleSystem& BuildSparkles(Ui parent, std::string name, float radius) {
    Ui holder = parent.Child(std::move(name)).Anchor(Ui::kCenter).Size(10, 10);
    auto& sparkles = holder.Add<ParticleSystem>();
    sparkles.sprite = SpriteOf("DailyLogin/Sparkle");
    // Nothing plays by itself; for the chests, SetupDaysActiveRewards switches the effects on and
    // calls Play when a milestone can be claimed.
    sparkles.playOnAwake = false;
    sparkles.rateOverTime = 6;
    sparkles.startLifetime = {0.6f, 1.1f};
    sparkles.startSpeed = {20, 60};
    sparkles.startSize = {18, 34};
    sparkles.startColor = Color(1, 0.9f, 0.55f, 1);
    sparkles.shapeRadius = radius;
    sparkles.endSizeMultiplier = 0.2f;
    return sparkles;
}

DailyLoginRewardPresenter& BuildDayCard(Ui parent, int day, Vector2 size) {
    Ui card = parent.Child("Day" + std::to_string(day)).Size(size.x, size.y);
    // The presenter has to be on the object before BuildTemplate, which fetches it from there and
    // dereferences it unchecked. The day text is set last because BuildTemplate is what creates
    // the label.
    auto& presenter = card.Add<DailyLoginRewardPresenter>();
    DailyLoginRewardPresenter::BuildTemplate(card.Object(), day == DailyLoginRewardPresenter::kBigCardDay);
    presenter._dayText->text = DayLabel(day);
    return presenter;
}

DaysActiveRewardPresenter& BuildChest(Ui parent, int k) {
    Ui chest = parent.Child("Chest" + std::to_string(k + 1)).Size(190, 220);
    auto& presenter = chest.Add<DaysActiveRewardPresenter>();
    Ui glow = chest.Child("Glow").Anchor(Ui::kTop).Size(240, 240).Offset(0, 30);
    glow.Picture("UI/Glow");
    // Glow and check mark both start hidden, so a chest that has not been set up yet shows neither
    // as claimable nor as claimed.
    glow.Object().SetActive(false);
    presenter.glow = WeakRef(&glow.Object());
    auto& image = chest.Child("Image").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(170, 170).Picture("Chests/Chest_Closed");
    presenter._chestImage = WeakRef(&image);
    Ui label = chest.Child("Label").Anchor(Ui::kBottom).Pivot({0.5f, 0}).Size(190, 56);
    // Left empty: SetupDaysActiveRewards writes the milestone once a table is held.
    auto& text = label.Label("", "Badge", TextAnchor::MiddleCenter);
    text.wrap = false;
    // Points at the label's object, not its Text: the dialog fetches the Text from it to write the
    // milestone and also scales the object in the entrance.
    presenter._textObj = WeakRef(&label.Object());
    Ui check = chest.Child("Check").Anchor(Ui::kBottom).Pivot({0.5f, 0}).Size(72, 72).Offset(0, 4);
    check.Picture("DailyLogin/Check");
    check.Object().SetActive(false);
    presenter._checkOffObj = WeakRef(&check.Object());
    return presenter;
}

}  // namespace

void DailyLoginRewardPresenter::BuildItemTemplate(GameObject& root) {
    Ui item = Ui(root).Anchor(Ui::kCenter).Size(kIconWidth, 130);
    // The height is derived from the width and the aspect, so changing the icon's width keeps its
    // shape.
    item.Child("Icon").Anchor(Ui::kTop).Pivot({0.5f, 1}).Size(kIconWidth, kIconWidth / kIconAspect).Picture("Coin_01");
    auto& amount = item.Child("Amount").Anchor(Ui::kBottom).Pivot({0.5f, 0}).Size(130, 44).Label("", "Badge",
                                                                                                 TextAnchor::MiddleCenter);
    amount.wrap = false;
    amount.rightToLeft = false;
}

void DailyLoginRewardPresenter::BuildTemplate(GameObject& root, bool bigCard) {
    // Requires the presenter to be on `root` already; it is filled in here, not added.
    auto& card = *root.GetComponent<DailyLoginRewardPresenter>();
    Ui ui(root);
    card._bgImage = WeakRef(&ui.Child("Background").Stretch().Sliced(bigCard ? "DailyLogin/BigCard_Normal"
                                                                              : "DailyLogin/Card_Normal"));
    Ui shineArea = ui.Child("Shine").Stretch();
    // The radius follows the card's width: 300 for the 900 wide card, 100 for the 280 wide ones.
    card.shine = WeakRef(&BuildSparkles(shineArea, "Sparkles", bigCard ? 300 : 100));
    Ui header = ui.Child("Header").StretchWidth(84, 1).Pivot({0.5f, 1});
    card._headerImage = WeakRef(&header.Sliced(bigCard ? "DailyLogin/BigHeader_Normal" : "DailyLogin/Header_Normal"));
    auto& label = header.Child("Day").Stretch({10, 16, 10, 6}).Label("", "Heading", TextAnchor::MiddleCenter);
    label.wrap = false;
    label.effect.kind = TextEffect::Kind::Shadow;
    label.effect.color = Color(1, 0.5f, 0, 1);
    card._dayText = WeakRef(&label);
    Ui items = ui.Child("Items").Stretch({14, 14, 92, 26});
    card._itemsSection = WeakRef(&items.Object());
    // The pivot is the mark's middle, 12 in and 12 down from the corner. Half of 72 is 36, so it
    // sticks out of the card by 24 on both sides.
    Ui check = ui.Child("Check").Anchor(Ui::kTopLeft).Pivot({0.5f, 0.5f}).Size(72, 72).Offset(12, -12);
    check.Picture("DailyLogin/Check");
    check.Object().SetActive(false);
    card._checkOffObj = WeakRef(&check.Object());
    card._chestSprite = SpriteOf("Chests/Chest_Closed");
    // In each pair index 0 is the normal look. Index 1 is the active look for headers but the
    // claimed look for backgrounds. Both sizes' pairs are loaded whichever card is built.
    card._headerSprites = {SpriteOf("DailyLogin/Header_Normal"), SpriteOf("DailyLogin/Header_Active")};
    card._bgSprites = {SpriteOf("DailyLogin/Card_Normal"), SpriteOf("DailyLogin/Card_Claimed")};
    card.bigHeaderSprites = {SpriteOf("DailyLogin/BigHeader_Normal"), SpriteOf("DailyLogin/BigHeader_Active")};
    card.bigCardSprites = {SpriteOf("DailyLogin/BigCard_Normal"), SpriteOf("DailyLogin/BigCard_Claimed")};
}

void Popup_DailyLoginReward::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_DailyLoginReward>();
    auto& card = detail::BuildDialogRoot(root, dialog, {1000, 1700});
    dialog.SetTitle("جایزه ورود روزانه");
    dialog.closeButton = WeakRef(&card.closeButton->GetGameObject());

    Ui content = card.Content().Column(24, {}, TextAnchor::UpperCenter);
    // Two rows and the gap between them: 2 * 320 + 24 = 664 high.
    Ui days = content.Child("Days").Size(kWidth, 2 * kDayCard.y + 24);
    days.Grid(kDayCard, {30, 24}, 3, TextAnchor::UpperCenter);
    // Runs over days 1 to 6 and the last card is added after the loop, so the list is in day
    // order. SetupDailyLoginRewards depends on that, taking index k as day k + 1.
    for (int day = 1; day < kCardCount; ++day) {
        auto& presenter = BuildDayCard(days, day, kDayCard);
        dialog.dailyLoginRewardPresenters.push_back(WeakRef(&presenter));
        dialog.itemsList.push_back(WeakRef(&presenter.GetGameObject()));
    }
    // Placed in the column, not the grid, whose cells all have the small card's size.
    auto& last = BuildDayCard(content, kCardCount, kBigCard);
    dialog.dailyLoginRewardPresenters.push_back(WeakRef(&last));
    dialog.itemsList.push_back(WeakRef(&last.GetGameObject()));

    // The days-active track: the chests stand over the bar, the check mark at its start.
    Ui track = content.Child("DaysActive").Size(kWidth, kTrackHeight);
    track.Frame("panel");
    Ui caption = track.Child("Caption").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(500, 56).Offset(-30, -12);
    caption.Label("روزهای فعال", "Body");
    Ui chests = track.Child("Chests").Stretch({60, 60, 56, 84}).Row(0, {}, TextAnchor::MiddleCenter);
    (void)chests;
    // The pivot is on the right edge, so scaling along X makes the bar grow leftwards, the way the
    // slider fills. That edge sits 310 right of the panel's middle and the left one at 310 - 700 =
    // -390, leaving 140 free on the right, where the check mark stands, and 60 on the left.
    Ui bar = track.Child("Bar").Anchor(Ui::kBottom).Pivot({1, 0.5f}).Size(700, 40).Offset(350 - 40, 44);
    bar.Frame("progressTrack");
    bar.Object().SetLocalScale({0, 1, 1});  // grows from its start in the entrance
    dialog.progressBar = WeakRef(&bar.Object());
    Ui area = bar.Child("Slider").Stretch({6, 6, 6, 6});
    Ui fill = area.Child("Fill").Stretch();
    fill.Frame("progressFill");
    // Stays hidden until PlayEntrance switches it on after the last group has grown in.
    fill.Object().SetActive(false);
    dialog.progressBarFill = WeakRef(&fill.Object());
    auto& slider = area.Add<Slider>();
    slider.fillRect = WeakRef(&fill.Rect());
    slider.direction = Slider::Direction::RightToLeft;
    slider.SetMaxValue(kSliderMax);
    // Display only: its value comes from the tween in SetupDaysActiveRewards, not from the
    // player's finger.
    slider.SetInteractable(false);
    dialog.daysActiveSlider = WeakRef(&slider);
    // Centred 44 above the panel's foot like the bar, so the two are in line.
    Ui check = track.Child("CheckMark").Anchor(Ui::kBottomRight).Pivot({0.5f, 0.5f}).Size(80, 80).Offset(-44, 44);
    check.Picture("DailyLogin/Check");
    dialog.checkMark = WeakRef(&check.Object());
    for (int k = 0; k < kChestCount; ++k) {
        auto& chest = BuildChest(chests, k);
        dialog.daysActiveRewardPresenters.push_back(WeakRef(&chest));
        // The entrance scales the chest's picture and its label as separate objects, labels
        // starting at 0.05 s and pictures at 0.2 s; the chest's root keeps its size throughout.
        dialog.chestsList.push_back(WeakRef(&chest._chestImage->GetGameObject()));
        dialog.daysActiveRewardsList.push_back(WeakRef(chest._textObj.Get()));
        // Built under the chest's root, not its picture, so the entrance's scaling of the picture
        // does not touch the sparkles.
        dialog.particles.push_back(WeakRef(&BuildSparkles(Ui(chest.GetGameObject()), "Sparkles", 70)));
    }

    auto& claim = GameButton::Build(card.Buttons(), "ClaimButton", ButtonKind::Success, "دریافت جایزه");
    // Holds the dialog weakly, so a press that arrives after it is gone does nothing.
    claim.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->ClaimReward();
    });
    // ShowControls switches this whole object on and off against the card's close button.
    dialog.claimButton = WeakRef(&claim.GetGameObject());
}
