// The free-rewards dialog's layout: a tall card with the top row of three time-based cards and,
// below a heading, the scrolling list of one-time entries (its own rows around them: a heading, a
// divider and the gaps the entries sit between). And the two card templates: the time-based card
// (background, picture, title or ready label, countdown pill, claim marker, pin, level note)
// and the one-time row (icon, title and description, go button).
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/ListView.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiAnimators.h"
#include "framework/widgets/TemplateBuilders.h"
#include "luckywheel/FreeDailyRewardOneTimeItemPresenter.h"
#include "luckywheel/FreeDailyRewardTimeBasedItemPresenter.h"
#include "luckywheel/Popup_FreeDailyReward.h"

namespace {

// Three cards take 870 of the row's 940, which leaves 70 for the space around them. The height
// also decides where the list below the row begins.
constexpr float kCardWidth = 290;
constexpr float kCardHeight = 480;

// A label kept to one line. The size is set after the style is applied, so it replaces the style's
// own.
Text& Caption(Ui ui, std::string text, std::string_view style, float size, TextAnchor align = TextAnchor::MiddleCenter) {
    Text& label = ui.Label(std::move(text), style, align);
    label.fontSize = size;
    label.wrap = false;
    return label;
}

// Null without a current catalogue, so a template can still be built, with no picture in that
// field.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

}  // namespace

// Makes the frame only: the row and the list get no cards here. It fills the fields that Setup and
// its helpers read later, namely the entries, the two containers and the hidden claim button.
void Popup_FreeDailyReward::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_FreeDailyReward>();
    auto& card = detail::BuildDialogRoot(root, dialog, {1000, 1560});
    dialog.SetTitle("جایزه‌های رایگان");
    // Entry picks from this vector by the type's value, so its order must follow the enum.
    dialog.freeDailyReward = FreeDailyRewards::Load();

    Ui content = card.Content();
    Ui row = content.Child("TimeBased").Anchor(Ui::kTop).Size(940, kCardHeight).Offset(0, -10).Row("s", {}, TextAnchor::MiddleCenter);
    dialog.timeBasedRow = WeakRef(&row.Object());

    // The third inset is the top one: 480 + 30 = 510. The row starts 10 down and ends at 490, so
    // 20 stay free between the row and the list.
    auto& list = ListView::Build(content.Child("OneTimeHolder").Stretch({10, 10, kCardHeight + 30, 10}), "OneTimeList", {940, 0});
    Ui(list.GetGameObject()).Stretch();
    Ui items = list.Content();
    // The list's own rows; the entries take positions 1, 2 and 5 among them.
    Caption(items.Child("Heading").Prefer(900, 80), "همیشه یه راهی برای جایزه هست!", "Heading", 42);
    // The order of these rows is what ListPosition counts on; adding, removing or moving one above
    // Bottom means changing its numbers too.
    items.Child("Divider").Prefer(860, 6).Fill("navyStroke", "pill");
    items.Child("Gap").Prefer(900, 4);
    items.Child("Bottom").Prefer(900, 20);
    dialog.oneTimeList = WeakRef(&items.Object());

    if (auto* catalogue = AssetCatalogue::Current(); catalogue && catalogue->HasTemplate(kPoorPeopleButton)) {
        if (auto* button = catalogue->Instantiate(kPoorPeopleButton, &root)) {
            // The button is never shown by this dialog; ClaimDailyCoins only takes the claim
            // action from the component inside it. The root owns the object and the dialog keeps a
            // weak reference.
            button->SetActive(false);
            dialog.poorPeopleButton = WeakRef(button);
        }
    }
}

// Several parts share a place on purpose: the title and the ready label have the same box, and the
// countdown, level note and claim marker all lie in the pill. Whoever sets the card's look has to
// show one of each group and hide the others.
void FreeDailyRewardTimeBasedItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Anchor(Ui::kCenter).Size(kCardWidth, kCardHeight).Prefer(kCardWidth, kCardHeight);
    auto& card = ui.Add<FreeDailyRewardTimeBasedItemPresenter>();
    // Both backgrounds are loaded here so that a change of look only has to swap the sprite; the
    // card starts with the gray one.
    card.activeBG = SpriteOf("FreeRewards/Card_Active");
    card.grayBG = SpriteOf("FreeRewards/Card_Gray");
    Image& bg = ui.Child("BG").Stretch().Sliced("FreeRewards/Card_Gray");
    // The button covers the whole card and gets its taps through this image, so the image must
    // accept raycasts.
    bg.raycastTarget = true;
    card.BG = WeakRef(&bg);
    auto& tap = ui.Add<Button>();
    tap.targetGraphic = WeakRef<Graphic>(&bg);
    card.button = WeakRef(&tap);
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller("FreeRewardCard");
    card.animatorReceive = WeakRef(&animator);

    // The entry's picture goes 180 below this point, in the card's upper part.
    Ui holder = ui.Child("Content").Anchor(Ui::kTop).Size(10, 10).Offset(0, 60);
    // The point lies 60 above the card's top edge, so a picture 180 below it sits about 120 under
    // that edge.
    card.content = WeakRef(&holder.Object());
    Ui iconUi = ui.Child("Icon").Anchor(Ui::kTopRight).Size(64, 64).Offset(-18, -18);
    card.icon = WeakRef(&iconUi.Picture("Coin_01"));
    Ui pin = ui.Child("Pin").Anchor(Ui::kTopLeft).Size(56, 56).Offset(14, -12);
    pin.Picture("FreeRewards/Pin");
    card.pin = WeakRef(&pin.Object());

    Text& title = Caption(ui.Child("Title").Anchor(Ui::kBottom).Size(270, 56).Offset(0, 214), "", "Heading", 38);
    card.title = WeakRef(&title);
    Text& ready = Caption(ui.Child("ReadyLabel").Anchor(Ui::kBottom).Size(270, 56).Offset(0, 214), "آماده‌ست!", "Heading", 40);
    card.endTimerObjectClaimed = WeakRef(&ready.GetGameObject());
    Text& description = ui.Child("Description").Anchor(Ui::kBottom).Size(266, 110).Offset(0, 106).Label("", "Caption", TextAnchor::MiddleCenter);
    // Unlike the captions this text may take several lines. Its box runs from 106 to 216 above the
    // bottom edge, between the pill, which ends at 74, and the title at 214.
    description.wrap = true;
    description.fontSize = 24;
    card.dscreption = WeakRef(&description);

    Ui timer = ui.Child("TimerBackground").Anchor(Ui::kBottom).Size(250, 62).Offset(0, 12);
    // The alpha belongs to the pill's own colour, so the texts and the clock on it stay opaque.
    timer.Fill("navyDeep", "pill").color.a = 0.9f;
    card.timerBackground = WeakRef(&timer.Object());
    Ui clock = timer.Child("TimerIcon").Anchor(Ui::kRight).Size(46, 46).Offset(-14, 0);
    clock.Picture("UI/Icon_Clock");
    card.iconTimer = WeakRef(&clock.Object());
    // The right inset of 66 keeps the digits off the clock icon, which takes 14 + 46 = 60 from
    // that side.
    Text& countdown = Caption(timer.Child("Timer").Stretch({16, 66, 2, 2}), "", "Amount", 34);
    card.timertext = WeakRef(&countdown);
    Text& level = Caption(timer.Child("LevelMessage").Stretch({8, 8, 2, 2}), "", "Caption", 28);
    // Hidden from the start because it would lie across the countdown.
    level.GetGameObject().SetActive(false);
    card.messageLuckyWheelText = WeakRef(&level);
    // Added last, so it is drawn over the countdown and the clock, and at 230 by 56 it nearly
    // fills the 250 by 62 pill.
    Ui marker = timer.Child("ClaimMarker").Anchor(Ui::kCenter).Size(230, 56);
    marker.Fill("success", "pill");
    Caption(marker.Child("Text").Stretch(), "بگیرش", "ButtonSmall", 32);
    card.objectRewardClaimed = WeakRef(&marker.Object());
}

// The row reads from right to left: the icon disc ends 160 from the right edge and both texts
// begin at 180, aligned right.
void FreeDailyRewardOneTimeItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Anchor(Ui::kCenter).Size(900, 190).Prefer(900, 190);
    auto& row = ui.Add<FreeDailyRewardOneTimeItemPresenter>();
    ui.Add<CanvasGroup>();
    ui.Child("Back").Stretch().Frame("row");
    Ui badge = ui.Child("IconBack").Anchor(Ui::kRight).Size(130, 130).Offset(-30, 0);
    badge.Fill("navyDeep", "pill");
    row.icon = WeakRef(&badge.Child("Icon").Stretch({18, 18, 18, 18}).Picture("UI/Icon_Gift"));
    Ui rewardBack = ui.Child("RewardBackground").Anchor(Ui::kLeft).Size(120, 120).Offset(240, 0);
    rewardBack.Fill("navyRaised", "pill");
    row.rewardBackground = WeakRef(&rewardBack.Object());
    // Centred on its background: 240 + (120 - 90) / 2 = 255. The two are siblings, so each has to
    // be shown or hidden by itself.
    Ui rewardIcon = ui.Child("RewardIcon").Anchor(Ui::kLeft).Size(90, 90).Offset(255, 0);
    rewardIcon.Picture("Coin_01");
    row.rewardIcon = WeakRef(&rewardIcon.Object());
    Text& title = Caption(ui.Child("Title").Anchor(Ui::kRight).Size(440, 60).Offset(-180, 44), "", "Heading", 40, TextAnchor::MiddleRight);
    row.title = WeakRef(&title);
    Text& description = ui.Child("Description").Anchor(Ui::kRight).Size(440, 110).Offset(-180, -30).Label("", "BodyMuted", TextAnchor::MiddleRight);
    description.fontSize = 28;
    description.wrap = true;
    row.descteption = WeakRef(&description);
    auto& go = GameButton::Build(ui.Child("GoHolder").Anchor(Ui::kLeft).Size(200, 110).Offset(130, 0), "GoButton",
                                 ButtonKind::Primary, "برو", {200, 110});
    row.button = go.button;
    row.goLabel = WeakRef(&go.label->GetGameObject());
    // A child of the button, so it moves with it. It lies over the label's middle, which is why it
    // starts hidden and why the row keeps a reference to the label's object as well.
    Ui lock = Ui(go.GetGameObject()).Child("Lock").Anchor(Ui::kCenter).Size(64, 64).Offset(0, 4);
    lock.Picture("UI/Icon_Lock");
    lock.Object().SetActive(false);
    row.lockIcon = WeakRef(&lock.Object());
}
