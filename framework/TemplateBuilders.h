#pragma once
// Builders of the plain templates that screens and dialogs start from: a full-screen root with
// the class's component; a dialog also gets its own canvas, a title and a loading overlay. A
// screen or dialog whose layout is made later is registered with these under its final class
// name, so its issue only fills the template in.
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/ClientCoordinator.h"

namespace detail {
void BuildScreenRoot(GameObject& root);
// The dialog's editor-set fields: its canvas, title text and loading overlay.
void BuildDialogRoot(GameObject& root, Popup& popup);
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
