#pragma once
// The direct chat's scrolling list of bubbles: the player's on the right, the friend's on the
// left, oldest at the top. It builds the first bubbles, adds each new message at the bottom
// with a pop-in and a jump to it, and shows the scroll-down button while the player has
// scrolled up from the bottom.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "social/ChatMessageData.h"

class ChatMessageDataManager;
class CosmeticLoader;
class RectTransform;
class ScrollRect;
struct ChannelMessage;

class ChatViewManager final : public Component {
public:
    static constexpr float kScrollDownFrom = 0.2f;  // of the scroll range, from the bottom
    static constexpr double kPopInSeconds = 0.2;
    static constexpr double kScrollSeconds = 0.5;
    static constexpr double kButtonHideSeconds = 0.1;

    std::shared_ptr<CosmeticLoader> cosmeticLoader;

    // Editor-set.
    WeakRef<GameObject> loadingAnimationObject;
    std::string chatViewItemTemplateLeft;   // catalogue keys of the two bubble templates
    std::string chatViewItemTemplateRight;
    WeakRef<ChatMessageDataManager> chatMessageDataManager;
    WeakRef<ScrollRect> scrollRect;
    WeakRef<RectTransform> contentRect;

    WeakRef<GameObject> scrollToBottomObject;
    bool isInitialized = false;
    std::function<void(std::string)> onDeleteMessage;
    bool isDestroyed = false;

    void Setup(GameObject* scrollDownButton, std::function<void(std::string)> onDelete);
    void InitItems();
    void AddItem(const ChatMessageData& data);
    void ScrollToLastIndex();
    void ReceivedMessage(const ChannelMessage& message);

    // How far the list is scrolled up from its bottom, 0 to 1; 0 while everything fits.
    [[nodiscard]] float ScrolledUp() const;

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    GameObject* BuildItem(const ChatMessageData& data);
    void ShowScrollDownButton(bool shown);

    bool scrollDownHiding = false;
};
