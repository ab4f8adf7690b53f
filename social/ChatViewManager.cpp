/*
 * Builds the bubbles of a chat, keeps the view at its newest message and shows a button for
 * returning there. Setup builds what the data manager already holds, so that manager must be
 * filled first; ReceivedMessage then adds single messages to both the data and the view. OnUpdate
 * compares the scroll position with a threshold to show or hide the button, and does nothing until
 * isInitialized is set.
 */
#include "social/ChatViewManager.h"

#include <utility>

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "social/ChatMessageDataManager.h"
#include "social/ChatViewItem.h"

namespace {

// Ids and codes only in the log: the content is the players' own words.
std::string Described(const ChannelMessage& message) {
    return message.channelId + " " + message.messageId + " code " + std::to_string(message.code) + " from " + message.senderId;
}

}  // namespace

// The scroll tween's callback reads this flag before it moves the list.
void ChatViewManager::OnDestroyed() { isDestroyed = true; }

void ChatViewManager::Setup(GameObject* scrollDownButton, std::function<void(std::string)> onDelete) {
    scrollToBottomObject = scrollDownButton ? WeakRef(scrollDownButton) : WeakRef<GameObject>();
    onDeleteMessage = std::move(onDelete);
    auto* data = chatMessageDataManager.Get();
    // An empty chat leaves isInitialized false, so the button stays hidden until the first message
    // arrives and sets it.
    if (!data || data->TotalItemCount() == 0) {
        if (auto* button = scrollToBottomObject.Get()) button->SetActive(false);
        return;
    }
    if (auto* loading = loadingAnimationObject.Get()) loading->SetActive(true);
    InitItems();
    ScrollToLastIndex();
    if (auto* loading = loadingAnimationObject.Get()) loading->SetActive(false);
    isInitialized = true;
}

void ChatViewManager::InitItems() {
    auto* data = chatMessageDataManager.Get();
    if (!data) return;
    // These bubbles appear at full size; the pop-in belongs to AddItem.
    for (int i = 0; i < data->TotalItemCount(); ++i) BuildItem(*data->GetChatMsgByIndex(i));
}

GameObject* ChatViewManager::BuildItem(const ChatMessageData& data) {
    auto* manager = chatMessageDataManager.Get();
    auto* content = contentRect.Get();
    auto* catalogue = AssetCatalogue::Current();
    if (!manager || !content || !catalogue) return nullptr;
    const auto* person = manager->GetChatPersonInfo(data.personId);
    // A person who is not in the dictionary gets the right-hand template.
    const bool left = person && person->chatPersonTypeEnum == ChatPersonTypeEnum::Left;
    auto* object = catalogue->Instantiate(left ? chatViewItemTemplateLeft : chatViewItemTemplateRight, &content->GetGameObject());
    auto* item = object ? object->GetComponent<ChatViewItem>() : nullptr;
    if (!item) {
        GlobalLogger::LogError("ChatViewManager: no bubble template for the " + std::string(left ? "left" : "right") + " side");
        // The object may be null or lack a ChatViewItem here, so AddItem looks for the component
        // again before using it.
        return object;
    }
    object->SetName(std::string(left ? "Left" : "Right") + "_" + data.messageId);
    // Set before SetItemData, so the item knows its manager while it is laid out.
    item->chatMessageDataManager = WeakRef(manager);
    item->SetItemData(data, 0);
    // The list's length has to be current before anyone sets or reads a scroll position.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    return object;
}

void ChatViewManager::AddItem(const ChatMessageData& data) {
    auto* object = BuildItem(data);
    auto* item = object ? object->GetComponent<ChatViewItem>() : nullptr;
    auto* pop = item ? item->targetAnimationObject.Get() : nullptr;
    if (!pop) return;
    // Starts from nothing and grows to full size; a bubble without an animation object simply
    // appears.
    pop->SetLocalScale(Vector3::Zero());
    Tween::Scale(*pop, 1.0f, kPopInSeconds);
    auto popRef = WeakRef(pop);
    auto objectRef = WeakRef(object);
    // Runs 0.01 s after the pop-in should have ended and sets the final scale outright. The weak
    // references cover a bubble removed in the meantime.
    Tween::DelayedCall(object, kPopInSeconds + 0.01, [popRef, objectRef] {
        if (popRef) popRef->SetLocalScale(Vector3::One());
        if (objectRef) objectRef->SetActive(true);
    });
}

void ChatViewManager::ScrollToLastIndex() {
    auto* scroll = scrollRect.Get();
    if (!scroll) return;
    auto scrollRef = WeakRef(scroll);
    // Position 0 is the bottom of the list, so this glides there from wherever the view stands.
    Tween::Float(this, scroll->VerticalNormalizedPosition(), 0, kScrollSeconds, [this, scrollRef](float value) {
        if (!isDestroyed && scrollRef) scrollRef->SetVerticalNormalizedPosition(value);
    }).SetEase(Ease::InOutBack);
}

float ChatViewManager::ScrolledUp() const {
    auto* scroll = scrollRect.Get();
    auto* content = contentRect.Get();
    if (!scroll || !content) return 0;
    auto* viewport = scroll->viewport.Get();
    // Without a viewport, the scroll view's own rectangle is the visible height.
    const float viewHeight = viewport ? viewport->Size().y : RectTransform::RectOf(&scroll->GetGameObject()).height;
    // A list shorter than its view cannot scroll: it counts as at its bottom.
    if (content->Size().y <= viewHeight) return 0;
    return scroll->VerticalNormalizedPosition();
}

void ChatViewManager::OnUpdate() {
    if (!isInitialized) return;
    // The position is read back from the content's place: allow for its rounding.
    ShowScrollDownButton(ScrolledUp() >= kScrollDownFrom - 1e-4f);
}

// Shown at full size, hidden by shrinking it away; shown again at full size after a hide.
void ChatViewManager::ShowScrollDownButton(bool shown) {
    auto* button = scrollToBottomObject.Get();
    if (!button) return;
    if (shown) {
        // Acts just on a change, so calling this each frame while the button is visible costs
        // nothing more.
        if (scrollDownHiding || !button->ActiveSelf()) {
            // A shrink still running has to be killed first, or it would go on scaling the button
            // down and hide it at the end.
            if (auto* tweens = TweenSystem::Current()) tweens->KillTarget(*button);
            scrollDownHiding = false;
            button->SetLocalScale(Vector3::One());
            button->SetActive(true);
        }
        return;
    }
    // OnUpdate asks again each frame; without this check a new shrink would start each time.
    if (!button->ActiveSelf() || scrollDownHiding) return;
    scrollDownHiding = true;
    auto buttonRef = WeakRef(button);
    Tween::Scale(*button, 0.0f, kButtonHideSeconds).OnComplete([this, buttonRef] {
        scrollDownHiding = false;
        if (buttonRef) buttonRef->SetActive(false);
    });
}

void ChatViewManager::ReceivedMessage(const ChannelMessage& message) {
    // Runs before the code is looked at, so messages that add no bubble also take the view to the
    // bottom.
    if (auto* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
    // A chat that opened empty has returned early from Setup; from here on OnUpdate handles its
    // button too.
    isInitialized = true;
    GlobalLogger::Log("ReceivedMsg : " + Described(message));
    // Codes 0 to 9 are those of ChatChannelCodeEnum; a 12, say, is logged as a warning and
    // dropped.
    if (message.code > 9 || message.code < 0) {
        GlobalLogger::LogWarning("NOT Handled Code ReceivedMsg : " + Described(message));
        return;
    }
    if (message.code == static_cast<int32_t>(ChatChannelCodeEnum::ChatRemove)) {
        GlobalLogger::Log("ReceivedMsg is Removed by sender : " + Described(message));
        return;
    }
    // Updates and the group membership notes, codes 1 and 3 to 9, end here without a bubble.
    if (message.code != static_cast<int32_t>(ChatChannelCodeEnum::ChatMessage)) return;
    auto bubble = ChatMessageData::FromChannelMessage(message, onDeleteMessage);
    auto* data = chatMessageDataManager.Get();
    // The sender must be one of the people given to the data manager; a message from anybody else
    // is neither stored nor shown.
    if (!bubble || !data || !data->GetChatPersonInfo(bubble->personId)) return;
    // The list gets its own copy, so the bubble used on the next line does not depend on where the
    // vector keeps its elements.
    data->AppendChatMessage(*bubble);
    AddItem(*bubble);
    // The new bubble made the list longer: its bottom is where the player looks.
    if (auto* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0);
}
