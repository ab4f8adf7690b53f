// The bubble over a seat with the sticker or quick-chat phrase its player sent, and the fold.
#include <chrono>

#include "board/AvatarPresenter.h"
#include "board/FoldPathController.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/GlobalLogger.h"

namespace {

// In seconds. The display time starts only after this pop, so a bubble with the default 3 s is up
// for about 3.5 s.
constexpr double kBubblePopDuration = 0.5;

// Whole milliseconds, as the bubble's display time is counted.
double WholeMilliseconds(float seconds) {
    // The cast drops the fraction of a millisecond: 2.7189 s becomes 2718 and comes back as 2.718
    // s.
    return static_cast<double>(static_cast<int64_t>(seconds * 1000)) / 1000;
}

}  // namespace

bool AvatarPresenter::IsBubbleShown() const {
    const auto* bubble = bubbleHolder.Get();
    return bubble && bubble->ActiveSelf();
}

// Shared by ShowSticker and ShowChat, which fill the bubble first and hide it afterwards. Without
// a holder it completes at once, and the caller still waits out its display time.
Task<void> AvatarPresenter::PopBubble(bool sticker) {
    auto* bubble = bubbleHolder.Get();
    if (!bubble) co_return;
    // A pop still running from the previous bubble would go on writing the scale that is reset
    // next.
    if (auto* tweens = TweenSystem::Current()) tweens->KillTarget(*bubble);
    // Scaled to nothing before it is activated, so the bubble never flashes at its old size.
    bubble->SetLocalScale(Vector3::Zero());
    bubble->SetActive(true);
    if (auto* phrase = chatImage.Get()) phrase->GetGameObject().SetActive(!sticker);
    if (auto* place = stickerHolder.Get()) place->SetActive(sticker);
    // OutBack swells slightly past full size before it settles at 1.
    co_await Tween::Scale(*bubble, 1.0f, kBubblePopDuration).SetEase(Ease::OutBack).WaitForCompletion();
}

void AvatarPresenter::SetSticker(std::string stickerName) {
    if (auto* shown = stickerInBubble.Get()) shown->Destroy();
    stickerInBubble.Reset();
    // This number is the bubble's ticket. If a sticker takes 5 and a phrase then takes 6, the
    // sticker's wait ends with 5 against 6 and leaves the phrase up.
    const uint64_t bubble = ++bubbleShown;
    StartTask([this, name = std::move(stickerName), bubble] { return ShowSticker(name, bubble); }).Forget();
}

Task<void> AvatarPresenter::ShowSticker(std::string stickerName, uint64_t bubble) {
    // Owned by this seat: dropped, never resumed, when the seat goes.
    if (!cosmeticLoader) co_return;
    auto sticker = co_await cosmeticLoader->GetStickerData(stickerName);
    // Looked up after the load, not before it, because the scene may have changed while the task
    // was suspended.
    auto* catalogue = AssetCatalogue::Current();
    auto* place = stickerHolder.Get();
    // A missing sticker, catalogue or place all end in a null copy, so one check below covers
    // them.
    GameObject* copy = sticker && catalogue && place ? catalogue->Instantiate(sticker->GetPrefab(), place) : nullptr;
    if (!copy) {
        GlobalLogger::LogError("AvatarPresenter.SetSticker: no sticker object for \"" + stickerName + "\"");
        co_return;
    }
    stickerInBubble = copy;
    if (auto images = copy->GetComponentsInChildren<Image>(true); !images.empty()) {
        images.front()->Rect().SetSize({StickerSize, StickerSize});
    }
    co_await PopBubble(true);
    co_await Delay(WholeMilliseconds(stickerDestroyTime));
    // A newer sticker or phrase keeps its own time: only the newest bubble's end hides it.
    if (bubble != bubbleShown) co_return;
    if (auto* shown = stickerInBubble.Get()) shown->Destroy();
    stickerInBubble.Reset();
    if (auto* holder = bubbleHolder.Get()) holder->SetActive(false);
}

void AvatarPresenter::SetChat(std::string chatName) {
    // The phrase takes the bubble: a sticker still in it goes now rather than hidden.
    if (auto* shown = stickerInBubble.Get()) shown->Destroy();
    stickerInBubble.Reset();
    if (auto* bubble = bubbleHolder.Get()) {
        if (auto* tweens = TweenSystem::Current()) tweens->KillTarget(*bubble);
    }
    const uint64_t bubble = ++bubbleShown;
    StartTask([this, name = std::move(chatName), bubble] { return ShowChat(name, bubble); }).Forget();
}

Task<void> AvatarPresenter::ShowChat(std::string chatName, uint64_t bubble) {
    if (!cosmeticLoader) co_return;
    auto chat = co_await cosmeticLoader->GetChatData(chatName);
    if (!chat) {
        GlobalLogger::LogError("AvatarPresenter.SetChat: no quick-chat phrase for \"" + chatName + "\"");
        co_return;
    }
    // Set before the pop, so the bubble does not open with the previous phrase's picture.
    if (auto* phrase = chatImage.Get()) phrase->sprite = chat->GetSprite();
    co_await PopBubble(false);
    co_await Delay(WholeMilliseconds(chatDestroyTime));
    if (bubble != bubbleShown) co_return;
    if (auto* holder = bubbleHolder.Get()) holder->SetActive(false);
}

void AvatarPresenter::ShowFoldAnimation() {
    if (auto* fold = foldPathController.Get()) {
        // The callback only logs; nothing here waits for the fold to end.
        fold->DoPath([] { GlobalLogger::Log("ShowFoldAnimation Completed"); });
    }
    GlobalLogger::Log("ShowFoldAnimation Called");
}
