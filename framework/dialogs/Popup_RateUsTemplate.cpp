/*
 * Builds the rating dialog in code: a titled card with a message, a row of five tappable stars and
 * a submit button. Star images go into the dialog's list in building order, so the number a tap
 * hands to SetStar is the list position plus one: the first star passes 1, the last 5. Debug
 * builds check the filled fields once the dialog has been created.
 */
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_RateUs.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

namespace {
constexpr int kStarCount = 5;
}

void Popup_RateUs::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_RateUs>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 760});
    dialog.SetTitle("به ما امتیاز بده");
    // Without a current catalogue both sprites stay unset, while the stars and the buttons are
    // still built.
    if (auto* catalogue = AssetCatalogue::Current()) {
        dialog.emptyStar = catalogue->LoadSprite("UI/Icon_StarEmpty");
        dialog.fullStar = catalogue->LoadSprite("UI/Icon_Star");
    }

    Ui content = card.Content().Column("l", {}, TextAnchor::MiddleCenter);
    content.Child("Message").Size(820, 150).Label("از بازی لذت می‌بری؟ با ستاره‌ها به ما امتیاز بده.", "Body",
                                                   TextAnchor::MiddleCenter);
    // The row runs right to left: the first star stands at the reading side.
    Ui row = content.Child("Stars").Size(820, 160).Row("s", {}, TextAnchor::MiddleCenter);
    for (int i = 1; i <= kStarCount; ++i) {
        Ui star = row.Child("Star" + std::to_string(i)).Size(140, 140);
        auto& image = star.Picture("UI/Icon_StarEmpty");
        // The picture is what a tap hits, so it has to take raycasts.
        image.raycastTarget = true;
        // The number is captured by value: each listener keeps its own after the loop has moved
        // on.
        star.Add<Button>().onClick.AddPersistentListener([self = WeakRef(&dialog), i] {
            if (self) self->SetStar(i);
        });
        dialog.stars.push_back(WeakRef(&image));
    }

    GameButton::Build(card.Buttons(), "SubmitButton", ButtonKind::Primary, "ثبت امتیاز")
        .button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
            // The weak reference turns a tap after the dialog is gone into nothing.
            if (self) self->submit();
        });
}

void Popup_RateUs::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"emptyStar", emptyStar != nullptr},
                                     {"fullStar", fullStar != nullptr},
                                     {"stars", stars.size() == kStarCount}});
#endif
}
