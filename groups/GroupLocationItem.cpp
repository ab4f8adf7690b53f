/*
 * Fills one province button of the picker: Setup shows the shaped Persian name and makes a tap
 * hand the province to the caller's callback.
 */
#include "groups/GroupLocationItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/FitText.h"

void GroupLocationItem::Setup(GroupLocationEnum value, std::function<void(GroupLocationEnum)> doneAction) {
    if (auto* label = text.Get()) {
        label->text = GameExtensions::ToFixFarsi(GameExtensions::GroupLocationToFarsiName(static_cast<int32_t>(value)),
                                                 false, true);
        // Fitting comes after the assignment because it works on the label's new text.
        FitTextToWidth(*label, 30, 20);
    }
    auto* tap = button.Get();
    if (!tap) return;
    // Without this, a second Setup would make one tap report two provinces.
    tap->onClick.RemoveAllListeners();
    // Holds the value and the callback, not the item, so it reads nothing from the component at
    // tap time.
    tap->onClick.AddListener([value, doneAction = std::move(doneAction)] {
        PlayDialogSound("BUTTON");
        if (doneAction) doneAction(value);
    });
}

void GroupLocationItem::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"button", button.Get() != nullptr}, {"text", text.Get() != nullptr}});
#endif
}
