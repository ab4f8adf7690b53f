#include "groups/Popup_EditGroup.h"

void Popup_EditGroup::Setup(std::function<void()>) {}
void Popup_EditGroup::SaveGroupEditsButton() {}
void Popup_EditGroup::ChangeOpenState() {}
void Popup_EditGroup::SetGroupAvatar(GroupAvatarEnum) {}
void Popup_EditGroup::SetGroupLocation(GroupLocationEnum) {}
void Popup_EditGroup::SetGroupName() {}
void Popup_EditGroup::Close() { Popup::Close(); }
void Popup_EditGroup::BuildTemplate(GameObject&) {}
void Popup_EditGroup::OnCreated() {}
Task<void> Popup_EditGroup::Build(WeakRef<Popup_EditGroup>) { co_return; }
Task<void> Popup_EditGroup::Save(WeakRef<Popup_EditGroup>) { co_return; }
