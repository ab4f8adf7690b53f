#include "groups/Popup_CreateGroup.h"

void Popup_CreateGroup::Setup(std::function<void()>) {}
void Popup_CreateGroup::CreateGroupButton() {}
void Popup_CreateGroup::ChangeOpenState() {}
void Popup_CreateGroup::OnNameInputValueChanged(const std::string&) {}
void Popup_CreateGroup::SetGroupAvatar(GroupAvatarEnum) {}
void Popup_CreateGroup::SetGroupLocation(GroupLocationEnum) {}
void Popup_CreateGroup::Close() { Popup::Close(); }
void Popup_CreateGroup::BuildTemplate(GameObject&) {}
void Popup_CreateGroup::OnCreated() {}
Task<void> Popup_CreateGroup::Submit(WeakRef<Popup_CreateGroup>) { co_return; }
