#pragma once
// The group picture picker: one item per picture. It hands back one value each time it closes,
// the chosen picture or MAX_PLUS_ONE when closed without a choice.
#include <functional>
#include <string>

#include "framework/core/Popup.h"
#include "groups/GroupAvatarItem.h"
#include "groups/GroupAvatarEnum.h"

class GameObject;

class Popup_ChooseGroupAvatar final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_ChooseGroupAvatar";

    // The items' catalogue key; editor-set: their parent.
    std::string avatarItemTemplate = GroupAvatarItem::kTemplateKey;
    WeakRef<GameObject> avatarItemsContent;

    std::function<void(GroupAvatarEnum)> doneAction;
    GroupAvatarEnum selectedAvatar = GroupAvatarEnum::MAX_PLUS_ONE;

    void Setup(std::function<void(GroupAvatarEnum)> doneAction);
    void SelectAvatar(GroupAvatarEnum value);
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
