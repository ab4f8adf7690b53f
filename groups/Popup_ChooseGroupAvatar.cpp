/*
 * Offers the group pictures and returns the choice through doneAction. An item calls SelectAvatar,
 * which hands the value back and then calls Close; Close hands back MAX_PLUS_ONE itself, so the
 * real choice has to go first.
 */
#include "groups/Popup_ChooseGroupAvatar.h"

#include "framework/ui/EditorFields.h"
#include "groups/GroupPicker.h"

void Popup_ChooseGroupAvatar::Setup(std::function<void(GroupAvatarEnum)> onDone) {
    doneAction = std::move(onDone);
    const std::function<void(GroupAvatarEnum)> choose = [self = WeakRef(this)](GroupAvatarEnum value) {
        if (self) self->SelectAvatar(value);
    };
    // The items run from 0 to Tractor; a picture added after Tractor needs this bound moved.
    GroupPicker::MakeItems<GroupAvatarItem>(avatarItemTemplate, avatarItemsContent.Get(), 0,
                                            static_cast<int>(GroupAvatarEnum::Tractor), choose);
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_ChooseGroupAvatar::SelectAvatar(GroupAvatarEnum value) {
    if (IsCloseCalled) return;
    selectedAvatar = value;
    GroupPicker::HandBack(doneAction, value);
    Close();
}

void Popup_ChooseGroupAvatar::Close() {
    if (IsCloseCalled) return;
    GroupPicker::HandBack(doneAction, GroupAvatarEnum::MAX_PLUS_ONE);
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}

void Popup_ChooseGroupAvatar::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"avatarItemsContent", avatarItemsContent.Get() != nullptr}});
#endif
}
