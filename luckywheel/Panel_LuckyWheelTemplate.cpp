// The wheel screen's layout: the title and the close button, the board (the rotating wheel with
// its eight anchors, the hub and the pointer standing over it, sparkles while it turns), and below
// it the offer (the free-spin line, or the cost and the countdown to the next free spin) above
// the spin button; a card in their place when the wheel cannot be offered. And the segment.
#include <cmath>
#include <numbers>
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiAnimators.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "luckywheel/LuckyWheelItemPresenter.h"
#include "luckywheel/Panel_LuckyWheel.h"
#include "luckywheel/WheelBoard.h"

namespace {

// Also the number of segments the screen can show: InitItems stops when the anchors run out. The
// 45-degree step used for the anchors' rotation below belongs to this count and has to change with
// it.
constexpr int kAnchors = 8;
constexpr float kWheelSide = 900;
// With anchors 180 across, the segments reach from 200 to 380 out from the centre, clear of the
// hub (100) and inside the wheel's edge (450).
constexpr float kAnchorRadius = 290;
// From the end of a loop (the wheel upright) until it stands where anchor n's finish begins:
// one eighth of the 0.6 s loop per anchor.
constexpr float kLoopSeconds = 0.6f;

// Kept to a single line; a text too long for its box is not broken.
Text& Caption(Ui ui, std::string text, std::string_view style, float size) {
    Text& label = ui.Label(std::move(text), style, TextAnchor::MiddleCenter);
    label.fontSize = size;
    label.wrap = false;
    return label;
}

// A dark pill with a picture at its right and a text beside it.
Text& Pill(Ui parent, const std::string& name, const std::string& icon, float width, WeakRef<GameObject>& group) {
    // Besides returning the text, it sets the caller's group reference to the whole pill, so the
    // screen can show or hide text, icon and background together.
    Ui pill = parent.Child(name).Size(width, 100);
    pill.Fill("navyDeep", "pill").color.a = 0.85f;
    pill.Child("Icon").Anchor(Ui::kRight).Size(70, 70).Offset(-30, 0).Picture(icon);
    // The 120 keeps the text off the icon, which is 70 wide and stands 30 in from the right edge,
    // so 100 is taken.
    Text& text = Caption(pill.Child("Text").Stretch({30, 120, 6, 6}), "", "Amount", 40);
    group = WeakRef(&pill.Object());
    return text;
}

ParticleSystem& Sparkles(Ui parent) {
    Ui holder = parent.Child("Sparkles").Anchor(Ui::kCenter).Size(10, 10);
    auto& sparkles = holder.Add<ParticleSystem>();
    if (auto* catalogue = AssetCatalogue::Current()) sparkles.sprite = catalogue->LoadSprite("DailyLogin/Sparkle");
    // At 14 a second and at most 1.2 s of life, about 17 sparkles are on the screen at once.
    sparkles.rateOverTime = 14;
    sparkles.startLifetime = {0.6f, 1.2f};
    sparkles.startSpeed = {60, 160};
    sparkles.startSize = {24, 48};
    sparkles.shapeRadius = 430;
    sparkles.endSizeMultiplier = 0.1f;
    sparkles.playOnAwake = false;
    // Off and not playing until StartSpin switches the object on and plays it.
    holder.Object().SetActive(false);
    return sparkles;
}

}  // namespace

// Builds the tree and stores weak references to the parts that the screen changes later; a part
// left out here would simply be passed over by the screen's null tests in most places.
void Panel_LuckyWheel::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_LuckyWheel>();
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui top = ui.Child("Top").Anchor(Ui::kTop).Size(1080, 200).Offset(0, -40);
    Text& title = Caption(top.Child("Title").Anchor(Ui::kCenter).Size(700, 140), "گردونه شانس", "Display", 84);
    title.effect.kind = TextEffect::Kind::Outline;
    title.effect.size = 4;
    title.effect.color = Ui::Theme().Colour("navyDeep");
    auto& close = GameButton::BuildClose(top.Child("CloseHolder").Anchor(Ui::kLeft).Size(130, 130).Offset(100, 0));
    close.button->onClick.AddPersistentListener([self = WeakRef(&screen)] {
        if (self) self->Close();
    });
    screen.closeButton = WeakRef(&close.GetGameObject());

    Ui stage = ui.Child("Stage").Anchor(Ui::kCenter).Size(kWheelSide + 60, kWheelSide + 120).Offset(0, 160);
    stage.Child("Glow").Anchor(Ui::kCenter).Size(kWheelSide + 160, kWheelSide + 160).Offset(0, -20).Picture("UI/Glow");
    // Glow, wheel and hub share the offset of -20, so they have the same centre; moving one means
    // moving the others.
    Ui rotating = stage.Child("Wheel").Anchor(Ui::kCenter).Size(kWheelSide, kWheelSide).Offset(0, -20);
    rotating.Picture("LuckyWheel/Wheel");
    auto& animator = rotating.Add<Animator>();
    animator.controller = UiAnimators::Controller("LuckyWheel");
    auto& board = rotating.Add<WheelBoard>();
    board.animator = WeakRef(&animator);
    // The loop fills two lists in step, the screen's anchors and the board's delays. The index n
    // is the same number that InitItems records for a segment and ResultCheck passes to the board,
    // so the order must not change in only one of them.
    for (int n = 0; n < kAnchors; ++n) {
        // Anchor 0 under the pointer at the top, the rest clockwise, each segment facing outward.
        const double angle = n * 2 * std::numbers::pi / kAnchors;
        // Sine goes to x and cosine to y, which starts at the top and runs clockwise: anchor 0 is
        // at (0, 290), anchor 1 at about (205, 205), anchor 2 at (290, 0).
        Ui anchor = rotating.Child("Anchor" + std::to_string(n))
                        .Anchor(Ui::kCenter)
                        .Size(180, 180)
                        .Offset(static_cast<float>(kAnchorRadius * std::sin(angle)), static_cast<float>(kAnchorRadius * std::cos(angle)));
        anchor.Object().SetLocalEulerAngles({0, 0, -45.0f * static_cast<float>(n)});
        screen.anchors.push_back(WeakRef(&anchor.Object()));
        // Anchor 0 gets 0 s, anchor 1 gets 0.075 s and anchor 7 gets 0.525 s.
        board.finishDelayTimes.push_back(kLoopSeconds * static_cast<float>(n) / kAnchors);
    }
    screen.wheel = WeakRef(&rotating.Object());
    screen.wheelBoard = WeakRef(&board);
    // The hub and the pointer are children of the stage and not of the wheel, so they stand still
    // while it turns.
    stage.Child("Hub").Anchor(Ui::kCenter).Size(200, 200).Offset(0, -20).Picture("LuckyWheel/Hub");
    stage.Child("Pointer").Anchor(Ui::kTop).Size(140, 180).Offset(0, 20).Picture("LuckyWheel/Pointer");
    screen.particle = WeakRef(&Sparkles(stage));

    // The free line, the timer and the cost share one column with the button; FreeLook and
    // PaidLook switch them on and off.
    Ui offer = ui.Child("Offer").Anchor(Ui::kBottom).Size(1000, 520).Offset(0, 90).Column("m", {}, TextAnchor::LowerCenter);
    Ui free = offer.Child("FreeSpin").Size(820, 110);
    free.Fill("navyDeep", "pill").color.a = 0.85f;
    free.Child("Icon").Anchor(Ui::kRight).Size(76, 76).Offset(-34, 0).Picture("UI/Icon_Video");
    Caption(free.Child("Text").Stretch({30, 130, 6, 6}), "یه چرخش رایگان با دیدن تبلیغ!", "Heading", 44);
    screen.freeSpinLabel = WeakRef(&free.Object());
    Text& timer = Pill(offer, "Timer", "UI/Icon_Clock", 560, screen.timerGroup);
    screen.timerText = WeakRef(&timer);
    Text& cost = Pill(offer, "PaidCost", "Currency/Coin", 700, screen.paidCostGroup);
    screen.costText = WeakRef(&cost);
    auto& spin = GameButton::Build(offer, "SpinButton", ButtonKind::Success, "بچرخون!", {560, 170});
    spin.label->fontSize = 64;
    screen.spinButton = spin.button;

    // Overlaps the offer's area at the bottom, so the two are not meant to be seen together:
    // UnavailableLook hides the offer's parts and shows this, and a successful set-up does the
    // reverse.
    Ui unavailable = ui.Child("Unavailable").Anchor(Ui::kBottom).Size(900, 300).Offset(0, 160);
    unavailable.Frame("card");
    unavailable.Child("Icon").Anchor(Ui::kTop).Size(96, 96).Offset(0, -30).Picture("UI/Icon_Warning");
    Text& note = unavailable.Child("Text").Stretch({50, 50, 140, 30}).Label("", "Body", TextAnchor::MiddleCenter);
    note.wrap = true;
    screen.unavailableGroup = WeakRef(&unavailable.Object());
    screen.unavailableText = WeakRef(&note);
    // Nothing of the offer's texts shows until set-up has decided which one applies. The two pills
    // are reached through the references that Pill has set, so this must stay below their
    // building.
    unavailable.Object().SetActive(false);
    free.Object().SetActive(false);
    screen.timerGroup->SetActive(false);
    screen.paidCostGroup->SetActive(false);

    // Setup shows this overlay at once, and it is hidden again when the set-up ends in an offer or
    // in the unavailable card.
    screen.loading = WeakRef(&LoadingAnimation::Build(root));
}

void LuckyWheelItemPresenter::BuildTemplate(GameObject& root) {
    // The same 180 by 180 as an anchor, so a segment fills its place exactly.
    Ui ui = Ui(root).Anchor(Ui::kCenter).Size(180, 180);
    auto& presenter = ui.Add<LuckyWheelItemPresenter>();
    Ui chest = ui.Child("Chest").Anchor(Ui::kCenter).Size(120, 120).Offset(0, 14);
    chest.Picture("Chests/Chest_Gold");
    // The chest and the reward picture stand in nearly the same spot; the chest starts hidden so
    // that they do not cover each other.
    chest.Object().SetActive(false);
    presenter.chest = WeakRef(&chest.Object());
    presenter.rewardTypeImage = WeakRef(&ui.Child("RewardType").Anchor(Ui::kCenter).Size(104, 104).Offset(0, 20).Picture("Coin_01"));
    Text& amount = Caption(ui.Child("Amount").Anchor(Ui::kBottom).Size(180, 60).Offset(0, 4), "", "Amount", 40);
    amount.effect.kind = TextEffect::Kind::Outline;
    amount.effect.size = 3;
    amount.effect.color = Ui::Theme().Colour("navyDeep");
    presenter.amountText = WeakRef(&amount);
}
