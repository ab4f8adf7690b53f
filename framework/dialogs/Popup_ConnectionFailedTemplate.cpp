/*
 * Builds the dialog's object tree and stores weak references to its parts in the dialog's fields,
 * which the set-ups later use to fill texts, switch views and bind buttons. No click listeners are
 * added here, because they depend on the set-up chosen. Debug builds check on creation that each
 * reference was filled.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

void Popup_ConnectionFailed::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_ConnectionFailed>();
    // No close button: the player retries or plays offline.
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 760}, false);

    // This view and the error view both stretch over the same content area, so they would overlap
    // if both were active.
    Ui noInternet = card.Content().Child("NoInternet").Stretch().Column("m", {}, TextAnchor::MiddleCenter);
    noInternet.Child("Icon").Size(170, 170).Picture("UI/Icon_Warning");
    auto& hint = noInternet.Child("Text").Size(760, 200).Label(
        "اتصال اینترنت گوشی را بررسی کنید و دوباره تلاش کنید، یا بدون اینترنت بازی کنید.", "Body",
        TextAnchor::MiddleCenter);
    hint.wrap = true;
    dialog.connectionFailedGameObject = WeakRef(&noInternet.Object());

    Ui error = card.Content().Child("Error").Stretch().Column("m", {}, TextAnchor::MiddleCenter);
    error.Child("Icon").Size(150, 150).Picture("UI/Icon_Info");
    // Starts empty; Show writes the text each time the error view is used.
    auto& message = error.Child("Message").Size(760, 240).Label("", "Body", TextAnchor::MiddleCenter);
    message.persianDigits = true;
    dialog.messageText = WeakRef(&message);
    dialog.otherStateGameObject = WeakRef(&error.Object());
    // Starts hidden so that only the no-internet view shows until Show sets both.
    error.Object().SetActive(false);

    // Rows run right to left: the retry first, at the reading side.
    auto& connect = GameButton::Build(card.Buttons(), "ConnectButton", ButtonKind::Primary, "تلاش دوباره", {380, 150});
    dialog.connectButton = connect.button;
    auto& offline = GameButton::Build(card.Buttons(), "OfflineButton", ButtonKind::Secondary, "بازی آفلاین", {380, 150});
    dialog.offlineButton = offline.button;
    // Kept because the party set-up rewrites this label.
    dialog.offlineButtonText = offline.label;
}

void Popup_ConnectionFailed::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // Compiled out when NDEBUG is defined; a new editor field needs its own entry here to be
    // checked.
    CheckEditorFields(kTemplateKey, {{"connectButton", connectButton.Get() != nullptr},
                                     {"offlineButton", offlineButton.Get() != nullptr},
                                     {"messageText", messageText.Get() != nullptr},
                                     {"offlineButtonText", offlineButtonText.Get() != nullptr},
                                     {"connectionFailedGameObject", connectionFailedGameObject.Get() != nullptr},
                                     {"otherStateGameObject", otherStateGameObject.Get() != nullptr}});
#endif
}
