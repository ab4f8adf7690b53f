#pragma once
// The dialog's card: a dimmed backdrop over the screen that takes its taps, the card in the
// middle with the title on a ribbon across its top, a close button on its corner, a content
// area and a row of buttons at its foot. The root gets the dialog's own canvas and the shared
// dialog animator, whose "PopUp" state grows the card in and fades the whole in.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"

class DialogCard : public Component {
public:
    static constexpr const char* kAnimatorController = "Dialog";
    static constexpr float kRibbonHeight = 150;
    static constexpr float kButtonsHeight = 170;
    static constexpr float kRibbonTail = 130;  // the ribbon's folded ends, kept clear of the title
    static constexpr float kSmallestTitle = 36;

    // Writes the title, shrunk to stay on the ribbon.
    void SetTitle(std::string text);

    // Editor-set.
    WeakRef<Canvas> canvas;
    WeakRef<Animator> animator;
    WeakRef<GameObject> card;
    WeakRef<Text> title;
    WeakRef<GameButton> closeButton;  // none when built without
    WeakRef<GameObject> content;
    WeakRef<GameObject> buttons;

    // Builds the dialog under `root` (a full-screen object).
    static DialogCard& Build(GameObject& root, Vector2 size = {920, 720}, bool withClose = true);

    [[nodiscard]] Ui Card() const { return Ui(*card.Get()); }
    [[nodiscard]] Ui Content() const { return Ui(*content.Get()); }
    [[nodiscard]] Ui Buttons() const { return Ui(*buttons.Get()); }
};
