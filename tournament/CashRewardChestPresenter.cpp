/*
 * Draws a chest in two variants that share one routine for picture and prize and differ in whether
 * the effect object is switched on. The presenter can be set up repeatedly: the prize card is
 * reused.
 */
#include "tournament/CashRewardChestPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/world/ParticleSystem.h"
#include "framework/rewards/RewardItem.h"
#include "tournament/CashRewardCards.h"

void CashRewardChestPresenter::SetupActive(int32_t index, int32_t crc) {
    ShowChest(index, crc);
    // An index outside the list leaves the shine in its previous colour.
    if (auto* shine = shineParticle.Get(); shine && index >= 0 && static_cast<size_t>(index) < shineColors.size()) {
        shine->startColor = shineColors[static_cast<size_t>(index)];
    }
    if (auto* effect = particleParents.Get()) effect->SetActive(true);
}

void CashRewardChestPresenter::SetupDeActive(int32_t index, int32_t crc) {
    ShowChest(index, crc);
    if (auto* effect = particleParents.Get()) effect->SetActive(false);
}

void CashRewardChestPresenter::ShowChest(int32_t index, int32_t crc) {
    // Likewise, index 5 with five pictures keeps the picture already shown, while the prize below
    // is still updated.
    if (auto* image = chestImage.Get(); image && index >= 0 && static_cast<size_t>(index) < chestSprites.size()) {
        image->sprite = chestSprites[static_cast<size_t>(index)];
    }
    auto* card = ShownRewardCard(crcItem, rewardItem, rewardParent.Get());
    if (!card) return;
    card->Setup(VirtualCurrency(CurrencyType::CRC, crc));
    card->SetupReward();
}
