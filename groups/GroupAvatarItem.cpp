/*
 * Fills one picker cell and rewires its tap on every Setup, so a cell can be set up again for
 * another value. A missing image, loader or button skips just its own part.
 */
#include "groups/GroupAvatarItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"

void GroupAvatarItem::Setup(GroupAvatarEnum value, std::function<void(GroupAvatarEnum)> doneAction) {
    if (auto* picture = image.Get()) {
        if (auto loader = ServiceLocator::TryFind<AssetLoader>()) picture->sprite = loader->GetGroupAvatar(value);
    }
    auto* tap = button.Get();
    if (!tap) return;
    // Without this, a second Setup would leave the earlier value's listener firing too.
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener([value, doneAction = std::move(doneAction)] {
        PlayDialogSound("BUTTON");
        if (doneAction) doneAction(value);
    });
}

void GroupAvatarItem::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"button", button.Get() != nullptr}, {"image", image.Get() != nullptr}});
#endif
}
