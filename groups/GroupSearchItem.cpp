#include "groups/GroupSearchItem.h"

#include "engine/GameObject.h"

void GroupSearchItem::Setup(ApiGroup listed, std::function<void()>) { group = std::move(listed); }

void GroupSearchItem::Clear() { GetGameObject().Destroy(); }

std::string GroupSearchItem::CapacityText(const ApiGroup& listed) {
    return std::to_string(listed.maxCount) + "/" + std::to_string(listed.edgeCount);
}

void GroupSearchItem::BuildTemplate(GameObject& root) { root.AddComponent<GroupSearchItem>(); }
