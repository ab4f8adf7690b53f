#pragma once
// One direct-chat bubble, laid out from its data: a text bubble sized around its text with the
// message's age under it, or a sticker bubble holding the animated sticker at 200 x 200.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "social/ChatMessageData.h"

class Button;
class ChatMessageDataManager;
class CosmeticLoader;
class Image;
class Text;

class ChatViewItem final : public Component {
public:
    static constexpr float kStickerSide = 200;

    // Editor-set.
    WeakRef<ChatMessageDataManager> chatMessageDataManager;
    WeakRef<GameObject> targetAnimationObject;
    WeakRef<GameObject> stringMessageObject;
    WeakRef<Image> messageBackgroundImage;
    WeakRef<Text> messageText;
    WeakRef<Text> stringCreationTimeText;
    WeakRef<Button> stringDeleteButton;
    float stringMsgBackgroundXOffset = 40;
    float stringMsgBackgroundYOffset = 100;
    float stringMsgYMin = 150;
    WeakRef<GameObject> pictureMessageObject;
    WeakRef<Image> pictureBackgroundImage;
    float pictureMsgBackgroundYOffset = 20;
    float pictureMsgYMin = 200;
    // The widest a text runs before it wraps.
    float messageTextMaxWidth = 640;

    std::shared_ptr<CosmeticLoader> cosmeticLoader;

    void Init(ChatMessageDataManager& manager);
    // Lays the bubble out; a sticker finishes once its asset has loaded.
    void SetItemData(const ChatMessageData& data, int index);
    [[nodiscard]] int ItemIndex() const { return mItemIndex; }

protected:
    void OnCreated() override;

private:
    void LayOutText(const ChatMessageData& data);
    [[nodiscard]] Task<void> LayOutSticker(std::string stickerName);
    void SetOwnHeight(float height);

    int mItemIndex = -1;
};
