/*
 * Lays a bubble out from its message data and gives it a height the surrounding list can use.
 * SetItemData shows either the text part or the picture part: text is measured and sized at once,
 * while a sticker waits for its asset in a task. Both paths end in SetOwnHeight, which resizes the
 * bubble and rebuilds the parent's layout. The data itself is not kept, apart from the index.
 */
#include "social/ChatViewItem.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "social/ChatMessageDataManager.h"

namespace {

// An unset or destroyed object is skipped.
void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void ChatViewItem::OnCreated() {
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
#ifndef NDEBUG
    CheckEditorFields("ChatViewItem", {{"targetAnimationObject", targetAnimationObject.Get() != nullptr},
                                       {"stringMessageObject", stringMessageObject.Get() != nullptr},
                                       {"messageBackgroundImage", messageBackgroundImage.Get() != nullptr},
                                       {"messageText", messageText.Get() != nullptr},
                                       {"stringCreationTimeText", stringCreationTimeText.Get() != nullptr},
                                       {"stringDeleteButton", stringDeleteButton.Get() != nullptr},
                                       {"pictureMessageObject", pictureMessageObject.Get() != nullptr},
                                       {"pictureBackgroundImage", pictureBackgroundImage.Get() != nullptr}});
#endif
}

void ChatViewItem::Init(ChatMessageDataManager& manager) { chatMessageDataManager = WeakRef(&manager); }

void ChatViewItem::SetItemData(const ChatMessageData& data, int index) {
    mItemIndex = index;
    switch (data.chatMessageType) {
        case ChatMessageTypeEnum::String: LayOutText(data); return;
        case ChatMessageTypeEnum::StickerChatDataType:
            Show(stringMessageObject, false);
            Show(pictureMessageObject, true);
            // The name is copied into the lambda, because the task can outlive the data reference
            // passed to this call.
            FireAndForget(StartTask([this, name = data.stickerChatData.stickerName] { return LayOutSticker(name); }));
            return;
    }
    // Reached when the type holds a number outside the enum; the two known kinds have returned
    // above.
    throw std::out_of_range("chatMessageType: Chat message type is ArgumentOutOfRangeException i9n chat view item");
}

void ChatViewItem::LayOutText(const ChatMessageData& data) {
    Show(stringMessageObject, true);
    Show(pictureMessageObject, false);
    auto* text = messageText.Get();
    auto* background = messageBackgroundImage.Get();
    // Without both parts nothing can be measured, so the bubble keeps the height it had.
    if (!text || !background) return;
    text->GetGameObject().SetActive(true);
    text->text = data.messageString;
    // The text keeps to one line up to the widest bubble, then wraps and grows down.
    auto& textRect = text->Rect();
    // A little slack over the measured width: the drawn line runs a few pixels wider.
    textRect.SetSizeWithCurrentAnchors(0, std::min(text->PreferredSize(0) * 1.04f + 8, messageTextMaxWidth));
    // The height is asked for after the width is set, since wrapping depends on the width. A
    // preferred width of 300 gives 320 and stays on one line; 700 would give 736, is held at the
    // default 640 and wraps.
    textRect.SetSizeWithCurrentAnchors(1, text->PreferredSize(1));
    background->GetGameObject().SetActive(true);
    const Vector2 textSize = textRect.Size();
    // With the default offsets, a text of 320 x 40 gets a background of 360 x 140; the bubble's
    // own height is then raised to the minimum of 150.
    background->Rect().SetSize({textSize.x + stringMsgBackgroundXOffset, textSize.y + stringMsgBackgroundYOffset});
    SetOwnHeight(std::max(background->Rect().Size().y, stringMsgYMin));
    if (auto* age = stringCreationTimeText.Get()) age->text = GameExtensions::ToFixFarsi(data.creationDateString);
}

// Owned by the bubble: a bubble that goes while the sticker loads is left alone.
Task<void> ChatViewItem::LayOutSticker(std::string stickerName) {
    // The local shared pointer keeps the loader alive across the wait, even if the member changes
    // meanwhile.
    auto loader = cosmeticLoader;
    std::shared_ptr<const StickerCosmeticScriptableObject> sticker;
    if (loader) sticker = co_await loader->GetStickerData(stickerName);
    // Looked up after the wait, because the scene may have changed while the sticker loaded.
    auto* place = pictureBackgroundImage.Get();
    auto* catalogue = AssetCatalogue::Current();
    // A missing sticker, catalogue or place all lead to a null copy and the warning below; the
    // bubble still gets its height.
    GameObject* copy = sticker && catalogue && place ? catalogue->Instantiate(sticker->GetPrefab(), &place->GetGameObject()) : nullptr;
    if (copy) {
        if (auto* rect = copy->GetComponent<RectTransform>()) {
            // Equal anchors and a centred pivot put the sticker in the middle of its place,
            // whatever layout the prefab came with.
            rect->SetAnchorMin({0.5f, 0.5f});
            rect->SetAnchorMax({0.5f, 0.5f});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition({0, 0});
        }
        // Inactive children are searched too, and the first image found is the one resized.
        if (auto images = copy->GetComponentsInChildren<Image>(true); !images.empty()) {
            images.front()->Rect().SetSize({kStickerSide, kStickerSide});
        }
    } else {
        GlobalLogger::LogWarning("ChatViewItem: no sticker object for \"" + stickerName + "\"");
    }
    const float background = place ? place->Rect().Size().y : 0;
    // A place 200 high gives 220 with the default offset. With no place the sum is 20, and the
    // minimum of 200 applies.
    SetOwnHeight(std::max(background + pictureMsgBackgroundYOffset, pictureMsgYMin));
}

void ChatViewItem::SetOwnHeight(float height) {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    if (!rect) return;
    // Axis 1 is the vertical one; the width is left alone.
    rect->SetSizeWithCurrentAnchors(1, height);
    // The list below the bubble moves with it.
    if (auto* parent = GetGameObject().Parent()) {
        if (auto* content = parent->GetComponent<RectTransform>()) LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    }
}
