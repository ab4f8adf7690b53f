#include "groups/GroupLocationItem.h"

void GroupLocationItem::Setup(GroupLocationEnum, std::function<void(GroupLocationEnum)>) {}
void GroupLocationItem::BuildTemplate(GameObject&) {}
void GroupLocationItem::OnCreated() {}
