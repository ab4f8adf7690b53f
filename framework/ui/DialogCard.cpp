/*
 * Builds the shared frame of a dialog on a root object: its canvas and animator, then the
 * backdrop, and the card with its ribbon, content area and button row. Callers add their own
 * widgets through Content and Buttons, which dereference their weak references unchecked, so they
 * need a built card whose objects still exist.
 */
#include "framework/ui/DialogCard.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/ui/FitText.h"
#include "framework/ui/UiAnimators.h"

DialogCard& DialogCard::Build(GameObject& root, Vector2 size, bool withClose) {
    Ui ui = Ui::Root(root);
    auto& dialog = ui.Add<DialogCard>();
    auto& canvas = ui.Add<Canvas>();
    // Without the override the canvas would follow its parent's sorting and the "Popup" layer
    // would have no effect.
    canvas.overrideSorting = true;
    canvas.sortingLayerName = "Popup";
    dialog.canvas = WeakRef(&canvas);
    ui.Add<CanvasGroup>();  // what the animator fades
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller(kAnimatorController);
    animator.useUnscaledTime = true;  // a paused game still opens its dialogs
    dialog.animator = WeakRef(&animator);

    Ui backdrop = ui.Child("Backdrop").Stretch();
    backdrop.Fill("backdrop").raycastTarget = true;  // dims the screen and takes its taps

    Ui cardUi = ui.Child("Card").Anchor(Ui::kCenter).Size(size.x, size.y);
    dialog.card = WeakRef(&cardUi.Object());
    cardUi.Child("Frame").Stretch().Frame("card").raycastTarget = true;
    // Whole, even widths keep the ribbon's slices on whole pixels.
    const float ribbonWidth = std::round(size.x * 0.42f) * 2;
    // For a card 920 wide, 386.4 rounds to 386 and doubles to 772. The ribbon is raised by 63 of
    // its 150.
    Ui ribbon = cardUi.Child("Ribbon").Anchor(Ui::kTop).Size(ribbonWidth, kRibbonHeight).Offset(0, std::round(kRibbonHeight * 0.42f));
    ribbon.Frame("ribbon");
    // Between the ribbon's tails, a little above its middle (its lower lip is its shadow).
    Ui titleUi = ribbon.Child("Title").Stretch({kRibbonTail, kRibbonTail, 14, 34});
    dialog.title = WeakRef(&titleUi.Label("", "Title", TextAnchor::MiddleCenter));
    dialog.title->wrap = false;

    const float pad = Ui::Space("l");
    // The top inset is 90 plus the padding, to clear the ribbon; the bottom one clears the button
    // row.
    Ui contentUi = cardUi.Child("Content").Stretch({pad, pad, kRibbonHeight * 0.6f + pad, kButtonsHeight + pad / 2});
    dialog.content = WeakRef(&contentUi.Object());
    Ui buttonsUi = cardUi.Child("Buttons").StretchWidth(kButtonsHeight, 0).Offset(0, pad);
    buttonsUi.Row("m", {}, TextAnchor::MiddleCenter);
    dialog.buttons = WeakRef(&buttonsUi.Object());

    if (withClose) {
        auto& close = GameButton::BuildClose(cardUi);
        Ui(close.GetGameObject()).Anchor(Ui::kTopRight).Offset(28, 28);
        dialog.closeButton = WeakRef(&close);
    }
    return dialog;
}

void DialogCard::SetTitle(std::string text) {
    auto* label = title.Get();
    if (!label) return;
    label->text = std::move(text);
    // Fitting starts from the theme's size each time, so a short title after a long one isn't left
    // small.
    FitTextToWidth(*label, Ui::Theme().Style("Title").size, kSmallestTitle);
}
