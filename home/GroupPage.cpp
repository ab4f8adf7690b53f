#include "home/GroupPage.h"

#include "engine/GameObject.h"

void GroupPage::OnCreated() {}
void GroupPage::OnStart() {}
void GroupPage::OnEnabled() {}
void GroupPage::Setup(bool) {}
Task<void> GroupPage::RunSetup(bool) { co_return; }
Task<void> GroupPage::OnActivated() { co_return; }
void GroupPage::SwitchSections(GroupPageSectionTypes) {}
void GroupPage::ClearGroupData() {}
void GroupPage::ShowLoading(bool) {}
void GroupPage::BuildTemplate(GameObject& root) { root.AddComponent<GroupPage>(); }
