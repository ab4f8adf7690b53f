#pragma once
// One group of a group list (the group tab's suggestions, the search dialog's results): the
// group's picture, its name and its capacity written "max/members". A tap closes every dialog
// and opens the group's inspector, then runs the list's own action.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "sdk/nakama/NakamaApiTypes.h"

class Button;
class Image;
class Text;

class GroupSearchItem final : public Component {
public:
    static constexpr const char* kTemplateKey = "GroupSearchItem";

    // Editor-set.
    WeakRef<Text> nameText;
    WeakRef<Image> groupAvatarImage;
    WeakRef<Text> capacity;  // right-to-left text, given unshaped
    WeakRef<Button> button;  // the whole row

    ApiGroup group;

    void Setup(ApiGroup group, std::function<void()> onButtonClick);
    // Destroys the row's object.
    void Clear();

    // The group's maximum, "/", then its member count, digits as they are (30 and 12: "30/12").
    [[nodiscard]] static std::string CapacityText(const ApiGroup& group);

    static void BuildTemplate(GameObject& root);
};
