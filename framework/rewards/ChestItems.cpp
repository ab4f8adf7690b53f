/*
 * Turns the dialog's calls into animator triggers, and the clips' events into sounds and the
 * bubble. `oneReward` is fixed at the spawn and later selects the opening clip and keeps the
 * bubble hidden, so AnimatoinSpawnChest has to come before AnimationChest.
 */
#include "framework/rewards/ChestItems.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/audio/AudioManager.h"
#include "framework/extensions/GameExtensionsText.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

void ChestItems::AnimatoinSpawnChest(size_t rewardCount) {
    // The bubble is hidden and its number written before the trigger, so ShowCardLabel reveals a
    // count that is already right. An empty list takes the same clip as several rewards.
    HiddenCard();
    oneReward = rewardCount == 1;
    // The bubble, once it shows, counts every reward still inside.
    CountRewardChest({}, rewardCount);
    if (auto* animator = animatorChest.Get()) animator->SetTrigger(oneReward ? "SpawnChestOneReward" : "SpawnChest");
}

void ChestItems::AnimationChest() {
    if (auto* animator = animatorChest.Get()) animator->SetTrigger(oneReward ? "OpenChestOneReward" : "OpenChest");
}

void ChestItems::HiddenCard() {
    if (auto* label = cardLabel.Get()) label->SetActive(false);
}

void ChestItems::CountRewardChest(const std::vector<VirtualCurrency>& /*rewards*/, size_t count) {
    // The text comes from `count` alone, which is why the spawn can pass an empty list.
    if (auto* text = countRewardText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(count), false, true);
}

void ChestItems::SoundComingChest() { PlaySound("CHEST-COMING"); }
void ChestItems::SoundJumpChest() { PlaySound("CHEST-JUMP"); }
void ChestItems::SoundOpenChest() { PlaySound("CHEST-OPEN"); }

bool ChestItems::OnAnimationEvent(const AnimationEvent& event) {
    const auto& name = event.functionName;
    if (name == "SoundComingChest") SoundComingChest();
    else if (name == "SoundJumpChest") SoundJumpChest();
    else if (name == "SoundOpenChest") SoundOpenChest();
    // The bubble comes up once the chest has landed, for a chest of several rewards.
    else if (name == "ShowCardLabel") {
        if (auto* label = cardLabel.Get(); label && !oneReward) label->SetActive(true);
    } else {
        // Only unknown names are refused; ShowCardLabel counts as handled even when a single
        // reward keeps the bubble hidden.
        return false;
    }
    return true;
}
