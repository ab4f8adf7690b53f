/*
 * Fills the small card from the reward stored in it, then drives its two animations through
 * triggers. Setup has to come before SetupReward, which reads virtualCurrency. Currencies are
 * drawn at once with their amount, while avatars and stickers are loaded in a separate task that
 * changes the icon when it finishes.
 */
#include "framework/rewards/RewardItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/rewards/RewardFace.h"
#include "framework/core/ServiceLocator.h"

void RewardItem::SetupReward() {
    auto* image = icon.Get();
    auto* label = amount.Get();
    if (image) image->GetGameObject().SetActive(true);
    if (label) label->GetGameObject().SetActive(true);
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    // With no registered loader the card makes one for this call, so the switch below can use it
    // unchecked.
    if (!assets) assets = std::make_shared<AssetLoader>();
    // Shared by the currency cases; a missing icon or label is skipped without stopping the other.
    auto currency = [&](std::shared_ptr<const Sprite> sprite) {
        if (image) image->sprite = std::move(sprite);
        if (label) label->text = RewardViews::AmountText("x ", virtualCurrency.Amount);
    };
    switch (virtualCurrency.Type) {
        case CurrencyType::Coin: currency(assets->GetCoin()); break;
        case CurrencyType::Gem: currency(assets->GetGem()); break;
        case CurrencyType::CRC: currency(assets->GetCRC()); break;
        case CurrencyType::XP:
            currency(assets->GetXP());
            ShowEffect();
            break;
        case CurrencyType::Avatar:
        case CurrencyType::Sticker:
            // The reward is copied into the task, so refilling the card doesn't change what a
            // running load asks for.
            FireAndForget(StartTask([this, reward = virtualCurrency] { return FillCosmetic(WeakRef(this), reward); }));
            ShowEffect();
            break;
        default: break;
    }
}

Task<void> RewardItem::FillCosmetic(WeakRef<RewardItem> self, VirtualCurrency reward) {
    auto face = co_await RewardViews::LoadFace(ServiceLocator::TryFind<CosmeticLoader>(), reward);
    // The card may be destroyed during the load, so self is tested before any member is touched.
    if (!self || !face) co_return;
    auto* image = icon.Get();
    if (!image) co_return;
    if (reward.Type == CurrencyType::Avatar) {
        image->sprite = face->sprite;
    } else if (RewardViews::PlaceSticker(*image, face->stickerTemplate, 1)) {
        image->GetGameObject().SetActive(true);
    }
}

void RewardItem::ShowEffect() {
    // The size test lets a card with fewer than three effects go without one.
    if (effects.size() > 2 && effects[2]) effects[2]->SetActive(true);
}

void RewardItem::SkipAnimation() {
    finished = true;
    if (auto* a = animator.Get()) a->SetTrigger("SkipAnimation");
}

void RewardItem::AnimationCard() {
    if (auto* a = animator.Get()) a->SetTrigger("RotateCard");
}
