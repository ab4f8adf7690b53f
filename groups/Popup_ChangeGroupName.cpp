#include "groups/Popup_ChangeGroupName.h"

void Popup_ChangeGroupName::Setup(std::function<void()>) {}
void Popup_ChangeGroupName::ChangeGroupName() {}
void Popup_ChangeGroupName::OnNameInputValueChanged(const std::string&) {}
void Popup_ChangeGroupName::Close() { Popup::Close(); }
void Popup_ChangeGroupName::BuildTemplate(GameObject&) {}
void Popup_ChangeGroupName::OnCreated() {}
Task<void> Popup_ChangeGroupName::Submit(WeakRef<Popup_ChangeGroupName>, std::string) { co_return; }
