#include "groups/PlayerHasNoGroupSection.h"

#include "engine/GameObject.h"

void PlayerHasNoGroupSection::OnCreated() {}
void PlayerHasNoGroupSection::Setup(std::function<void(GroupPageSectionTypes)> callback) { switchSections = std::move(callback); }
Task<void> PlayerHasNoGroupSection::GetRandomGroups() { co_return; }
Task<void> PlayerHasNoGroupSection::Search(std::string) { co_return; }
void PlayerHasNoGroupSection::ClearLastSearchItems() { groupSearchItems.clear(); }
void PlayerHasNoGroupSection::OnInputValueChanged(const std::string&) {}
void PlayerHasNoGroupSection::OnGroupItemClick() {}
void PlayerHasNoGroupSection::OnSearchButton() {}
void PlayerHasNoGroupSection::OnCreateGroupButton() {}
Task<void> PlayerHasNoGroupSection::List(std::vector<ApiGroup>, uint64_t) { co_return; }
void PlayerHasNoGroupSection::ShowLoading(bool) {}
void PlayerHasNoGroupSection::BuildTemplate(GameObject& root) { root.AddComponent<PlayerHasNoGroupSection>(); }
