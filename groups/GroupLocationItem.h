#pragma once
// One province in the group province picker: a button with the province's Persian name.
#include <functional>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "groups/GroupLocationEnum.h"

class Button;
class GameObject;
class Text;

class GroupLocationItem final : public Component {
public:
    static constexpr const char* kTemplateKey = "GroupLocationItem";

    // Editor-set.
    WeakRef<Button> button;
    WeakRef<Text> text;

    // Shows the name of `value`; a tap plays "BUTTON" and hands `value` to doneAction.
    void Setup(GroupLocationEnum value, std::function<void(GroupLocationEnum)> doneAction);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
