#include "groups/GroupMemberItemPresenter.h"

void GroupMemberItemPresenter::OnCreated() {}

void GroupMemberItemPresenter::Setup(GroupMemberItemData itemData) { data = std::move(itemData); }

void GroupMemberItemPresenter::BuildTemplate(GameObject& root) { root.AddComponent<GroupMemberItemPresenter>(); }
