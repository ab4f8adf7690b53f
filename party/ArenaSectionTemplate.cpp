// The arena section's layout: the three arena cards stacked, the team arena on top, each with its
// icon, reward lines, fee and tutorial button; the voice switch at the bottom.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/KitToggle.h"
#include "party/ArenaItemPresenter.h"
#include "party/ArenaSectionController.h"

namespace {

// One reward line: the XP amount with its icon, then the coin or gem amount with its icon.
void RewardLine(Ui parent, const std::string& name, WeakRef<Text>& xp, WeakRef<Text>& reward, WeakRef<Image>& icon) {
    Ui line = parent.Child(name).Anchor(Ui::kTopRight).Size(560, 70);
    line.Child("XpIcon").Anchor(Ui::kRight).Size(56, 56).Picture("XP");
    xp = WeakRef(&line.Child("Xp").Anchor(Ui::kRight).Size(120, 64).Offset(-66, 0).Label("", "Amount", TextAnchor::MiddleRight));
    icon = WeakRef(&line.Child("RewardIcon").Anchor(Ui::kRight).Size(56, 56).Offset(-200, 0).Picture("Coin_02"));
    reward = WeakRef(&line.Child("Reward").Anchor(Ui::kRight).Size(140, 64).Offset(-266, 0).Label("", "Amount", TextAnchor::MiddleRight));
}

ArenaItemPresenter& Card(Ui parent, const std::string& name, const std::string& icon, const std::string& title) {
    Ui card = parent.Child(name).Size(960, 380);
    auto& presenter = card.Add<ArenaItemPresenter>();
    card.Frame("panel").raycastTarget = true;  // the whole card takes the press
    presenter.itemButton = WeakRef(&card.Add<Button>());
    card.Child("ArenaIcon").Anchor(Ui::kRight).Size(250, 250).Offset(-40, 20).Picture(icon);
    card.Child("Title").Anchor(Ui::kTopRight).Size(600, 80).Offset(-300, -30).Label(title, "Heading", TextAnchor::MiddleRight);
    Ui single = card.Child("SingleLayout").Anchor(Ui::kTopRight).Size(600, 90).Offset(-300, -120);
    RewardLine(single, "First", presenter.singleRewardOneText, presenter.singleRewardTwoText, presenter.singleRewardTwoImage);
    presenter.singleLayout = WeakRef(&single.Object());
    Ui twice = card.Child("DoubleLayout").Anchor(Ui::kTopRight).Size(600, 160).Offset(-300, -110);
    RewardLine(twice, "First", presenter.doubleRewardOneText, presenter.doubleRewardTwoText, presenter.doubleRewardTwoImage);
    Ui second = twice.Child("SecondPlace").Anchor(Ui::kTopRight).Size(600, 70).Offset(0, -80);
    RewardLine(second, "Second", presenter.doubleRewardThreeText, presenter.doubleRewardFourText, presenter.doubleRewardFourImage);
    presenter.doubleLayout = WeakRef(&twice.Object());
    presenter.feeText = WeakRef(&card.Child("Fee").Anchor(Ui::kBottomRight).Size(600, 70).Offset(-300, 30).Label(
        "", "BodyMuted", TextAnchor::MiddleRight));
    auto& tutorial = GameButton::BuildIcon(card, "TutorialButton", "UI/Icon_Info", 90);
    Ui(tutorial.GetGameObject()).Anchor(Ui::kTopLeft).Offset(70, -70);
    presenter.tutorialButton = tutorial.button;
    Ui locked = card.Child("LockedLook").Stretch();
    locked.Fill("navyDeep", "panel").color.a = 0.55f;
    locked.Child("Lock").Anchor(Ui::kLeft).Size(110, 110).Offset(90, -30).Picture("UI/Icon_Lock");
    presenter.uiEffects.push_back(WeakRef(&locked.Object()));
    return presenter;
}

}  // namespace

void ArenaSectionController::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Stretch();
    auto& section = ui.Add<ArenaSectionController>();
    Ui cards = ui.Child("Cards").Anchor(Ui::kTop).Size(960, 1240).Offset(0, -40).Column(30);
    section.teamFour = WeakRef(&Card(cards, "TeamFour", "ArenaType_TeamFour", "بازی تیمی"));
    section.normalTwo = WeakRef(&Card(cards, "NormalTwo", "ArenaType_NormalTwo", "دو نفره"));
    section.normalFour = WeakRef(&Card(cards, "NormalFour", "ArenaType_NormalFour", "چهار نفره"));
    Ui voice = ui.Child("VoicePanel").Anchor(Ui::kBottom).Size(960, 150).Offset(0, 120);
    voice.Frame("row");
    voice.Child("Label").Anchor(Ui::kRight).Size(500, 90).Offset(-40, 0).Label("گفتگوی صوتی در بازی", "Heading", TextAnchor::MiddleRight);
    auto& toggle = KitToggle::Build(voice, "ArenaVoiceChatToggle", false);
    Ui(toggle.GetGameObject()).Anchor(Ui::kLeft).Offset(160, 0);
    section.arenaVoiceChatToggle = WeakRef(&toggle);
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
