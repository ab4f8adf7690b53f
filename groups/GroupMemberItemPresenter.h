#pragma once
// A member row of the group inspector: rank badge and number, avatar and frame, name, presence
// dot, role and earned coins; the whole row runs the record's tap action with the member's id.
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "groups/GroupMemberItemData.h"

class Button;
class Image;
class Text;

class GroupMemberItemPresenter final : public Component {
public:
    static constexpr const char* kTemplateKey = "GroupMemberItemPresenter";

    // Editor-set.
    WeakRef<Image> itemBackgroundImage;
    WeakRef<Button> itemButton;
    WeakRef<Text> itemNumberText;
    WeakRef<Image> itemNumberBackgroundImage;
    WeakRef<Image> avatarImage, frameImage;
    WeakRef<Text> nameText;
    WeakRef<Image> onlineStatusImage;
    WeakRef<Text> roleText;
    WeakRef<Text> coinText;

    GroupMemberItemData data;

    void Setup(GroupMemberItemData itemData);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
