// The arena section's layout, sized for the main screen's arena area: the three arena cards stacked, the team arena on top, each with its
// icon, reward lines, fee and tutorial button; the voice switch at the bottom; the markers of the
// panels' slide.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/KitToggle.h"
#include "party/AnimationArenaSection.h"
#include "party/ArenaItemPresenter.h"
#include "party/ArenaSectionController.h"

namespace {

// One reward line: the XP amount with its icon, then the coin or gem amount with its icon.
void RewardLine(Ui parent, const std::string& name, WeakRef<Text>& xp, WeakRef<Text>& reward, WeakRef<Image>& icon) {
    // Hands its pieces back through the reference parameters, so one helper serves the single line
    // and both lines of the double layout. Each offset clears the piece before it: the 56-wide XP
    // icon plus a gap of 10 gives 66, 66 + 120 is 186 and the next icon starts at 200, and 200 +
    // 56 + 10 gives 266.
    Ui line = parent.Child(name).Anchor(Ui::kTopRight).Size(560, 70);
    line.Child("XpIcon").Anchor(Ui::kRight).Size(56, 56).Picture("XP");
    xp = WeakRef(&line.Child("Xp").Anchor(Ui::kRight).Size(120, 64).Offset(-66, 0).Label("", "Amount", TextAnchor::MiddleRight));
    // The coin is just the picture it is built with; the reference goes out beside the texts so
    // the picture can change with the reward.
    icon = WeakRef(&line.Child("RewardIcon").Anchor(Ui::kRight).Size(56, 56).Offset(-200, 0).Picture("Coin_02"));
    reward = WeakRef(&line.Child("Reward").Anchor(Ui::kRight).Size(140, 64).Offset(-266, 0).Label("", "Amount", TextAnchor::MiddleRight));
}

// Builds one card and registers its parts twice, with the presenter and with the motion's lists.
// Each call adds one entry to cards, arenaIcons and tutorialButtons but two to textBlocks, title
// then fee, so card i, counted from 0, has its texts at 2i and 2i + 1. Keep this order when adding
// parts.
ArenaItemPresenter& Card(Ui parent, AnimationArenaSection& motion, const std::string& name, const std::string& icon,
                         const std::string& title) {
    Ui card = parent.Child(name).Size(960, 330);
    motion.cards.push_back(WeakRef(&card.Object()));
    auto& presenter = card.Add<ArenaItemPresenter>();
    card.Frame("panel").raycastTarget = true;  // the whole card takes the press
    presenter.itemButton = WeakRef(&card.Add<Button>());
    Ui arenaIcon = card.Child("ArenaIcon").Anchor(Ui::kRight).Size(230, 230).Offset(-40, 10);
    arenaIcon.Picture(icon);
    motion.arenaIcons.push_back(WeakRef(&arenaIcon.Object()));
    Ui heading = card.Child("Title").Anchor(Ui::kTopRight).Size(600, 80).Offset(-290, -15);
    heading.Label(title, "Heading", TextAnchor::MiddleRight);
    motion.textBlocks.push_back(WeakRef(&heading.Object()));
    // The single and the double layout cover the same area of the card, 110 and 95 below its top,
    // so they are alternatives; both are built here and the presenter holds a reference to each.
    Ui single = card.Child("SingleLayout").Anchor(Ui::kTopRight).Size(600, 90).Offset(-290, -110);
    RewardLine(single, "First", presenter.singleRewardOneText, presenter.singleRewardTwoText, presenter.singleRewardTwoImage);
    presenter.singleLayout = WeakRef(&single.Object());
    Ui twice = card.Child("DoubleLayout").Anchor(Ui::kTopRight).Size(600, 160).Offset(-290, -95);
    RewardLine(twice, "First", presenter.doubleRewardOneText, presenter.doubleRewardTwoText, presenter.doubleRewardTwoImage);
    // 80 down clears the first line's 70 with a gap of 10, and 80 + 70 still fits the layout's
    // 160.
    Ui second = twice.Child("SecondPlace").Anchor(Ui::kTopRight).Size(600, 70).Offset(0, -80);
    RewardLine(second, "Second", presenter.doubleRewardThreeText, presenter.doubleRewardFourText, presenter.doubleRewardFourImage);
    presenter.doubleLayout = WeakRef(&twice.Object());
    Ui fee = card.Child("Fee").Anchor(Ui::kBottomRight).Size(600, 60).Offset(-290, 15);
    presenter.feeText = WeakRef(&fee.Label("", "BodyMuted", TextAnchor::MiddleRight));
    motion.textBlocks.push_back(WeakRef(&fee.Object()));
    auto& tutorial = GameButton::BuildIcon(card, "TutorialButton", "UI/Icon_Info", 90);
    Ui(tutorial.GetGameObject()).Anchor(Ui::kTopLeft).Offset(65, -65);
    motion.tutorialButtons.push_back(WeakRef(&tutorial.GetGameObject()));
    presenter.tutorialButton = tutorial.button;
    Ui locked = card.Child("LockedLook").Stretch();
    locked.Fill("navyDeep", "panel").color.a = 0.55f;
    locked.Child("Lock").Anchor(Ui::kLeft).Size(110, 110).Offset(90, -30).Picture("UI/Icon_Lock");
    // Shade and lock hang under one object, so switching that one entry hides or shows both.
    presenter.uiEffects.push_back(WeakRef(&locked.Object()));
    return presenter;
}

}  // namespace

void ArenaSectionController::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Stretch();
    auto& section = ui.Add<ArenaSectionController>();
    // An opaque card under the panels: the home page's logo and side buttons stay behind it.
    ui.Child("Backdrop").Stretch().Frame("card");
    auto& motion = ui.Add<AnimationArenaSection>();
    section.arenaSection = WeakRef(&motion);
    // Each panel's start and final places are markers beside it: the cards come down from a
    // little above, the voice panel up from below the screen's edge.
    auto marker = [&](const std::string& name, Vector2 anchor, Vector2 offset) {
        return WeakRef(&ui.Child(name).Anchor(anchor).Size(1, 1).Offset(offset.x, offset.y).Rect());
    };
    motion.arenaPanelStart = marker("ArenaPanelStart", Ui::kTop, {0, -130});
    // The final markers repeat the offsets the panels are built with below, -10 for the cards and
    // 10 for the voice panel; move one and the other must follow, or the slide ends off the built
    // layout.
    motion.arenaPanelFinal = marker("ArenaPanelFinal", Ui::kTop, {0, -10});
    // At -200 the 150-high voice panel has even its top edge 50 below the section's bottom, so it
    // starts out of sight.
    motion.voicePanelStart = marker("VoicePanelStart", Ui::kBottom, {0, -200});
    motion.voicePanelFinal = marker("VoicePanelFinal", Ui::kBottom, {0, 10});
    // 1030 is three cards of 330 and two gaps of 20; a fourth card or another card height changes
    // this sum.
    Ui cards = ui.Child("Cards").Anchor(Ui::kTop).Size(960, 1030).Offset(0, -10).Column(20);
    motion.arenaPanel = WeakRef(&cards.Rect());
    section.teamFour = WeakRef(&Card(cards, motion, "TeamFour", "ArenaType_TeamFour", "بازی تیمی"));
    section.normalTwo = WeakRef(&Card(cards, motion, "NormalTwo", "ArenaType_NormalTwo", "دو نفره"));
    section.normalFour = WeakRef(&Card(cards, motion, "NormalFour", "ArenaType_NormalFour", "چهار نفره"));
    Ui voice = ui.Child("VoicePanel").Anchor(Ui::kBottom).Size(960, 150).Offset(0, 10);
    voice.Frame("row");
    motion.voicePanel = WeakRef(&voice.Rect());
    voice.Child("Label").Anchor(Ui::kRight).Size(500, 90).Offset(-40, 0).Label("گفتگوی صوتی در بازی", "Heading", TextAnchor::MiddleRight);
    auto& toggle = KitToggle::Build(voice, "ArenaVoiceChatToggle", false);
    Ui(toggle.GetGameObject()).Anchor(Ui::kLeft).Offset(160, 0);
    section.arenaVoiceChatToggle = WeakRef(&toggle);
    // The listeners below are stored in the buttons, so they hold the section weakly and do
    // nothing once it is gone.
    auto self = WeakRef(&section);
    toggle.toggle->onValueChanged.AddPersistentListener([self](bool on) {
        if (!self) return;
        if (on) self->OnVoiceChatToggleTrue();
        else self->OnVoiceChatToggleFalse();
    });
    auto& info = GameButton::BuildIcon(voice, "ArenaVoiceChatInfoButton", "UI/Icon_Info", 90);
    Ui(info.GetGameObject()).Anchor(Ui::kLeft).Offset(330, 0);
    info.button->onClick.AddPersistentListener([self] { if (self) self->OnArenaVoiceChatInfoButton(); });
}
