// The pictures of the two pickers' entries.
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "match/ChatItemPresenter.h"
#include "match/StickerItemPresenter.h"

namespace PopupChooseChat {

Task<void> ChatItemPresenter::ShowPicture(std::string itemName) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return;
    // The entry may be destroyed while the data loads, so after the await members are reached
    // through this reference, never through `this`. The item name is taken by value and so lives
    // as long as the coroutine.
    auto self = WeakRef(this);
    auto chat = co_await loader->GetChatData(itemName);
    // Leaving early keeps whatever picture the entry already shows.
    if (!self || !chat) co_return;
    if (auto* image = self->chatImage.Get()) image->sprite = chat->GetSprite();
}

}  // namespace PopupChooseChat

namespace PopupChooseSticker {

Task<void> StickerItemPresenter::ShowPicture(std::string itemName) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return;
    auto self = WeakRef(this);
    auto sticker = co_await loader->GetStickerData(itemName);
    auto* catalogue = AssetCatalogue::Current();
    // Tested after the await, since the entry, its holder and the catalogue may each have changed
    // while the sticker loaded.
    if (!self || !sticker || !catalogue || !self->parent) co_return;
    GameObject* copy = catalogue->Instantiate(sticker->GetPrefab(), self->parent.Get());
    if (!copy) {
        GlobalLogger::LogError("StickerItemPresenter: no sticker object for \"" + itemName + "\"");
        co_return;
    }
    // The picker shows the sticker still; only a sent sticker plays.
    for (auto* animator : copy->GetComponentsInChildren<Animator>(true)) animator->SetEnabled(false);
    if (auto images = copy->GetComponentsInChildren<Image>(true); !images.empty()) {
        // Gives the first image the holder's own size, 160 by 160 in the picker's template,
        // whatever size the sticker was built with.
        images.front()->Rect().SetSize(self->parent->GetComponent<RectTransform>()->SizeDelta());
    }
}

}  // namespace PopupChooseSticker
