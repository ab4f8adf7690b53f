/*
 * Builds the object tree of the new-player prompt and stores weak references to its three buttons
 * in the dialog component. The icon, message and video button stack in the card's content area,
 * while the yes and no buttons go into its foot row. No click listeners are attached here.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/tutorials/Popup_NewUserTutorial.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

void Popup_NewUserTutorial::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_NewUserTutorial>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 1060}, false);
    dialog.SetTitle("آموزش بازی");

    Ui content = card.Content().Column("m", {}, TextAnchor::UpperCenter);
    content.Child("Icon").Size(200, 200).Picture("UI/Icon_Info");
    content.Child("Message")
        .Size(800, 200)
        .Label("بازی را تازه شروع کرده‌ای؟ با یک آموزش کوتاه یاد بگیر چطور خط بکشی و خانه‌ها را بگیری.", "Body",
               TextAnchor::MiddleCenter)
        .wrap = true;
    dialog.tutorialVideoButton = WeakRef(
        &GameButton::Build(content, "TutorialVideoButton", ButtonKind::Secondary, "ویدیوی آموزشی", {600, 140}));

    // The row runs right to left: yes first.
    dialog.yesButton = WeakRef(&GameButton::Build(card.Buttons(), "YesButton", ButtonKind::Primary, "آموزش", {380, 150}));
    // Two buttons of 380 take 760 of the card's 920, leaving 160 for the gap and the sides.
    dialog.noButton = WeakRef(&GameButton::Build(card.Buttons(), "NoButton", ButtonKind::Secondary, "فعلاً نه", {380, 150}));
}
