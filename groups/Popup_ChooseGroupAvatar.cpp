#include "groups/Popup_ChooseGroupAvatar.h"

void Popup_ChooseGroupAvatar::Setup(std::function<void(GroupAvatarEnum)>) {}
void Popup_ChooseGroupAvatar::SelectAvatar(GroupAvatarEnum) {}
void Popup_ChooseGroupAvatar::Close() { Popup::Close(); }
void Popup_ChooseGroupAvatar::BuildTemplate(GameObject&) {}
void Popup_ChooseGroupAvatar::OnCreated() {}
