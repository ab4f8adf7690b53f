/*
 * Builds the offline options dialog: two titled rows of two options each, and a play button below.
 * Each option's listener first records the choice and then moves the highlight. At the end the
 * labels and buttons are stored in the dialog, which needs them to show the choice.
 */
#include <functional>
#include <string>

#include "board/Popup_OfflineOptions.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

namespace {

// A titled pair of options side by side.
Ui OptionRow(Ui parent, std::string name, std::string heading) {
    // The heading's 64 and the options' 160 take 224 of the 250 height, leaving 26 for spacing.
    Ui block = parent.Child(std::move(name)).Size(820, 250).Column("s", {}, TextAnchor::UpperCenter);
    block.Child("Heading").Size(820, 64).Label(std::move(heading), "Heading", TextAnchor::MiddleCenter);
    return block.Child("Options").Size(820, 160).Row("m", {}, TextAnchor::MiddleCenter);
}

GameButton& Option(Ui row, std::string name, std::string text, std::function<void()> onTap) {
    // Two buttons of 390 fill 780 of the row's 820, leaving 40 for the gap.
    auto& button = GameButton::Build(row, std::move(name), ButtonKind::Secondary, std::move(text), {390, 150});
    // Highlight changes only the colour of the label's effect, so the effect has to be set up as a
    // shadow here.
    if (auto* label = button.label.Get()) label->effect.kind = TextEffect::Kind::Shadow;
    button.button->onClick.AddPersistentListener(std::move(onTap));
    return button;
}

}  // namespace

void Popup_OfflineOptions::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_OfflineOptions>();
    auto& card = detail::BuildDialogRoot(root, dialog, {940, 1000});
    dialog.SetTitle("بازی آفلاین");
    // Replaces the default white as the shadow colour of a chosen option.
    dialog.colors = Ui::Theme().Colour("successDark");
    auto self = WeakRef(&dialog);
    using Count = SelectPlayerEnum;

    Ui content = card.Content().Column("l", {}, TextAnchor::UpperCenter);
    Ui mode = OptionRow(content, "Mode", "با چه کسی بازی می‌کنی؟");
    auto& local = Option(mode, "LocalPlayButton", "با دوستان", [self] {
        if (!self) return;
        self->OnClickSelectMode(GamePlatform::OfflineLocal);
        self->LocalPlayBtnOnClicked();
    });
    auto& versus = Option(mode, "VersusBotButton", "با ربات", [self] {
        if (!self) return;
        self->OnClickSelectMode(GamePlatform::OfflineBot);
        self->VersusBotBtnOnClicked();
    });
    Ui players = OptionRow(content, "Players", "چند نفره؟");
    auto& two = Option(players, "TwoPlayerButton", "۲ نفره", [self] {
        if (!self) return;
        self->OnClickSelectPlayer(Count::TwoPlayer);
        self->TwoPlayerOnClicked();
    });
    auto& four = Option(players, "FourPlayerButton", "۴ نفره", [self] {
        if (!self) return;
        self->OnClickSelectPlayer(Count::FourPlayer);
        self->FourPlayerOnClicked();
    });
    // Label and button of an option must be stored under matching names, or a tap would light the
    // text of one option and the face of another.
    dialog.localPlayButton = WeakRef(&local);
    dialog.versusButton = WeakRef(&versus);
    dialog.twoPlayerButton = WeakRef(&two);
    dialog.fourPlayerButton = WeakRef(&four);
    dialog.textLocalPlay = local.label;
    dialog.textVersus = versus.label;
    dialog.textTwoPlayer = two.label;
    dialog.textFourPlayer = four.label;

    GameButton::Build(card.Buttons(), "PlayButton", ButtonKind::Primary, "شروع بازی")
        .button->onClick.AddPersistentListener([self] {
            // The tap does not wait for the game screen; the task runs on by itself.
            if (self) FireAndForget(self->StartTask([self] { return self->OnClickPlayBtn(); }));
        });
}
