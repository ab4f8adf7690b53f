/*
 * Builds the update notice with both of its texts, the forced and the soft one, in the same place.
 * Setup later shows one of them and hides the other, and it also hides the close button for a
 * forced notice. The update button calls the dialog through a weak reference.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_UpdateNotice.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

namespace {

// Makes one stretched, centred text and returns its object, since Setup switches whole objects on
// and off.
GameObject& Notice(Ui parent, std::string name, std::string text) {
    Ui notice = parent.Child(std::move(name)).Stretch();
    // The notices are whole sentences, so they have to wrap within the 780 of their parent.
    notice.Label(std::move(text), "Body", TextAnchor::MiddleCenter).wrap = true;
    return notice.Object();
}

}  // namespace

void Popup_UpdateNotice::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_UpdateNotice>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 760});
    dialog.SetTitle("نسخه‌ی تازه");
    // The close button is the card's own; the dialog only keeps a reference, so that Setup can
    // hide it.
    if (auto* close = card.closeButton.Get()) dialog.closeBtnGO = WeakRef(&close->GetGameObject());

    Ui content = card.Content().Column("m", {}, TextAnchor::UpperCenter);
    content.Child("Icon").Size(180, 180).Picture("UI/Logo");
    // Both notices stretch over this one area, so they would overlap if they were active together.
    Ui texts = content.Child("Texts").Size(780, 280);
    dialog.forceTextGO = WeakRef(&Notice(texts, "ForceText",
                                         "این نسخه‌ی بازی دیگر پشتیبانی نمی‌شود. برای ادامه‌ی بازی، نسخه‌ی تازه را از فروشگاه بگیرید."));
    dialog.softTextGO = WeakRef(&Notice(texts, "SoftText",
                                        "نسخه‌ی تازه‌ی بازی آماده است، با امکانات بیشتر و رفع اشکال‌ها. همین حالا به‌روز کنید!"));

    auto& update = GameButton::Build(card.Buttons(), "UpdateButton", ButtonKind::Success, "به‌روزرسانی");
    update.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->UpdateButton();
    });
}

void Popup_UpdateNotice::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // The check covers the three objects that Setup switches; an unset one would be skipped there
    // without a word.
    CheckEditorFields(kTemplateKey, {{"forceTextGO", forceTextGO.Get() != nullptr},
                                     {"softTextGO", softTextGO.Get() != nullptr},
                                     {"closeBtnGO", closeBtnGO.Get() != nullptr}});
#endif
}
