#include "groups/Popup_LeaveGroup.h"

void Popup_LeaveGroup::Setup(ApiGroup, GroupMemberStatus) {}
void Popup_LeaveGroup::OnYesButton() {}
void Popup_LeaveGroup::OnNoButton() {}
void Popup_LeaveGroup::Close() { Popup::Close(); }
void Popup_LeaveGroup::BuildTemplate(GameObject&) {}
void Popup_LeaveGroup::OnCreated() {}
Task<void> Popup_LeaveGroup::Leave(WeakRef<Popup_LeaveGroup>) { co_return; }
