#pragma once
// One suggested player on the add-friend screen: avatar, frame, name and level. A tap on the row
// opens the player's profile; the add button runs the screen's action with the player's id.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/NakamaUserData.h"

class Button;
class CosmeticLoader;
class Image;
class Text;

class FriendSugestionItemPresenter final : public Component {
public:
    static constexpr const char* kTemplateKey = "FriendSugestionItemPresenter";

    std::shared_ptr<CosmeticLoader> cosmeticLoader;

    // Editor-set.
    WeakRef<Image> avatarImage, frameImage;
    WeakRef<Text> displayNameText;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    WeakRef<Button> inspectProfileButton;
    WeakRef<Button> directChatButton;

    NakamaUserData nakamaUserData;

    // Shows the player; `joinDirectChat` (may be empty) is what the add button runs with the
    // player's user id. Gives the row back when done.
    [[nodiscard]] Task<FriendSugestionItemPresenter*> Setup(NakamaUserData nakamaUserData,
                                                            std::function<void(std::string)> joinDirectChat);
    // The player's profile in place of the dialog on top.
    void OnInspectProfile();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
