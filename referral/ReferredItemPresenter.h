#pragma once
// One invited player in the invited-players list: avatar, frame, name and (in the all-players
// list) the level's star badge and number. Its profile button opens the player's profile in
// place of the list; the whole entry of a mutual friend opens the direct chat.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/NakamaUserData.h"

class Button;
class CosmeticLoader;
class Image;
class NakamaManager;
class Text;

class ReferredItemPresenter : public Component {
public:
    static constexpr const char* kTemplateKey = "ReferredItem";

    // Editor-set.
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<Text> displayNameText;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    WeakRef<Button> inspectProfileButton;
    WeakRef<Button> itemButton;

    NakamaUserData nakamaUserData;

    void OnCreated() override;
    // Done when the pictures are in place.
    [[nodiscard]] Task<void> Setup(NakamaUserData profile, bool showLevel);
    void OnInspectProfile();
    void OnChatButton();

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] static Task<void> OpenProfile(std::string userId);
    [[nodiscard]] static Task<void> OpenChat(std::weak_ptr<NakamaManager> facade, std::string userId);

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::shared_ptr<NakamaManager> nakamaManager;
};
