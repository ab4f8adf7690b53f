/*
 * Assembles the common root of screens and dialogs, and copies the parts of a new dialog card into
 * the fields through which the dialog reaches them.
 */
#include "framework/widgets/TemplateBuilders.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/ui/Ui.h"

void detail::BuildScreenRoot(GameObject& root) { Ui::Root(root); }

DialogCard& detail::BuildDialogRoot(GameObject& root, Popup& popup, Vector2 size, bool withClose) {
    auto& card = DialogCard::Build(root, size, withClose);
    popup.canvas = card.canvas;
    popup.animator = card.animator;
    popup.titleText = card.title;
    // The dialog's own overlay covers its card, over everything else of the dialog.
    popup.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
    // A card may have no close button; then nothing is wired here.
    if (auto* close = card.closeButton.Get()) {
        // The listener holds the dialog weakly, so a click after its destruction does nothing.
        close->button->onClick.AddPersistentListener([dialog = WeakRef(&popup)] {
            if (dialog) dialog->Close();
        });
    }
    return card;
}
