#pragma once
// Builders of the plain templates that screens and dialogs start from: a full-screen root with
// the class's component; a dialog also gets the kit's dialog card (its own canvas, backdrop,
// title ribbon, close button, the shared PopUp animator) and a loading overlay. A screen or
// dialog whose layout is made later is registered with these under its final class name, so
// its issue only fills the template in.
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/ui/DialogCard.h"

namespace detail {
void BuildScreenRoot(GameObject& root);
// The dialog card under `root`, and the dialog's editor-set fields: its canvas, animator, title
// text and loading overlay; the close button closes the dialog.
DialogCard& BuildDialogRoot(GameObject& root, Popup& popup, Vector2 size = {920, 720}, bool withClose = true);
}  // namespace detail

template <typename T>
void RegisterPanelTemplate(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(ClientCoordinator::ClassKey<T>(), [](GameObject& root) {
        detail::BuildScreenRoot(root);
        root.AddComponent<T>();
    });
}

template <typename T>
void RegisterPopupTemplate(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(ClientCoordinator::ClassKey<T>(), [](GameObject& root) {
        detail::BuildScreenRoot(root);
        detail::BuildDialogRoot(root, root.AddComponent<T>());
    });
}
