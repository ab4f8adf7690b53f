#pragma once
// One mutual friend on the friends tab: avatar, frame, name, level, presence and the preview of
// the newest direct message with its age and an unread dot. The row opens the friend's profile;
// the chat button runs the section's open-chat action with the friend's id.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/FriendData.h"
#include "server/NakamaUserData.h"

class Button;
class CosmeticLoader;
class Image;
class NakamaManager;
class Text;
struct ChannelMessage;

class FriendItemPresenter final : public Component {
public:
    static constexpr const char* kTemplateKey = "FriendItemPresenter";
    static constexpr const char* kStickerPreview = "استیکر";
    static constexpr size_t kPreviewCharacters = 10;

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<Image> avatarImage, frameImage;
    WeakRef<Text> displayNameText;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    WeakRef<Button> inspectProfileButton, directChatButton;
    WeakRef<Image> playerStatusIcon;
    WeakRef<Text> playerStatusText;
    WeakRef<Text> lastMessageText, messageCreationTimeText;
    WeakRef<GameObject> alertObject;
    Color AvailableColor{0.007843138f, 0.7176471f, 0.007843138f, 1};
    Color OnlineMatchColor{0.8962264f, 0.6809563f, 0, 1};
    Color offlineColor{0.5f, 0.5f, 0.5f, 1};

    bool IsAlertObjectActive = false;  // what was last set on the dot
    FriendData friendData;
    std::function<void(std::string)> joinDirectChat;

    // Shows the friend and the newest message; gives the row back when done. A failed step
    // throws and leaves the row as far as it got.
    [[nodiscard]] Task<FriendItemPresenter*> Setup(FriendData friendData, std::function<void(std::string)> joinDirectChat);
    // Icon, text and colour of a presence; a value outside the five only resets the colour.
    void SetFriendStatus(FriendStatus status);
    void UpdateFriendStatus(FriendStatus status) { SetFriendStatus(status); }
    // Preview, age and dot from the stored chat record and the channel's newest message.
    [[nodiscard]] Task<void> InitLastMessage(NakamaUserData profile);
    // Preview and age of a message heard live; the dot is left to the caller.
    void UpdateMessage(const ChannelMessage& message);
    // The preview of a chat message's content: the text's first ten characters and "...", the
    // sticker word, or nothing for another type or content that is no chat message.
    [[nodiscard]] static std::string GetMessageFromJson(std::string_view content);
    void SetAlertActive(bool active);
    void OnInspectProfile();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void ShowMessage(const ChannelMessage& message);
    void ShowNoMessage(const std::string& displayName);
    void OnDirectChatButton();
};
