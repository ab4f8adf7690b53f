/*
 * Offers the provinces and returns the choice through doneAction. An item calls SelectLocation,
 * which hands the value back before Close does the same with MAX_PLUS_ONE; in the reverse order
 * the choice would come second.
 */
#include "groups/Popup_ChooseGroupLocation.h"

#include "framework/ui/EditorFields.h"
#include "groups/GroupPicker.h"

void Popup_ChooseGroupLocation::Setup(std::function<void(GroupLocationEnum)> onDone) {
    doneAction = std::move(onDone);
    const std::function<void(GroupLocationEnum)> choose = [self = WeakRef(this)](GroupLocationEnum value) {
        if (self) self->SelectLocation(value);
    };
    // Starts at 1, not 0 as the picture picker does, and ends at yazd, province 31.
    GroupPicker::MakeItems<GroupLocationItem>(locationItemTemplate, locationItemsContent.Get(), 1,
                                            static_cast<int>(GroupLocationEnum::yazd), choose);
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_ChooseGroupLocation::SelectLocation(GroupLocationEnum value) {
    if (IsCloseCalled) return;
    selectedLocation = value;
    GroupPicker::HandBack(doneAction, value);
    Close();
}

void Popup_ChooseGroupLocation::Close() {
    if (IsCloseCalled) return;
    GroupPicker::HandBack(doneAction, GroupLocationEnum::MAX_PLUS_ONE);
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}

void Popup_ChooseGroupLocation::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"locationItemsContent", locationItemsContent.Get() != nullptr}});
#endif
}
