#include "groups/GroupAvatarItem.h"

void GroupAvatarItem::Setup(GroupAvatarEnum, std::function<void(GroupAvatarEnum)>) {}
void GroupAvatarItem::BuildTemplate(GameObject&) {}
void GroupAvatarItem::OnCreated() {}
