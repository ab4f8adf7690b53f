#pragma once
// The group picture picker: one item per picture. It hands back one value each time it closes,
// the chosen picture or MAX_PLUS_ONE when closed without a choice.
#include <functional>

#include "framework/core/Popup.h"
#include "groups/GroupAvatarEnum.h"

class GameObject;
class RectTransform;

class Popup_ChooseGroupAvatar final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ChooseGroupAvatar";

    // Editor-set: the item template and the items' parent.
    WeakRef<GameObject> avatarItemTemplate;
    WeakRef<RectTransform> avatarItemsContent;

    std::function<void(GroupAvatarEnum)> doneAction;
    GroupAvatarEnum selectedAvatar = GroupAvatarEnum::MAX_PLUS_ONE;

    void Setup(std::function<void(GroupAvatarEnum)> doneAction);
    void SelectAvatar(GroupAvatarEnum value);
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
