#pragma once
// One picture in the group picture picker: a button showing the picture of its value.
#include <functional>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "groups/GroupAvatarEnum.h"

class Button;
class GameObject;
class Image;

class GroupAvatarItem final : public Component {
public:
    static constexpr const char* kTemplateKey = "GroupAvatarItem";

    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Image> image;

    // Shows the picture of `value`; a tap plays "BUTTON" and hands `value` to doneAction.
    void Setup(GroupAvatarEnum value, std::function<void(GroupAvatarEnum)> doneAction);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
