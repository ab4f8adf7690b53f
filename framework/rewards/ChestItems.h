#pragma once
// The chest of the reward reveal: it drops in, hops, and opens once for every card it hands
// out, with a bubble that counts the rewards still inside. Its animator plays the clips; their
// events call the chest's sounds and show the bubble.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"
#include "server/VirtualCurrency.h"

class Text;

class ChestItems : public Component, public IAnimationEventReceiver {
public:
    static constexpr const char* kTemplateKey = "RewardChest";

    // Editor-set.
    WeakRef<Animator> animatorChest;
    WeakRef<Text> countRewardText;
    WeakRef<GameObject> cardLabel;

    bool oneReward = false;

    // Hides the bubble, then drops the chest in: the one-reward chest for a single reward.
    void AnimatoinSpawnChest(size_t rewardCount);
    void AnimationChest();
    void HiddenCard();
    // Shows `count` (Persian digits) in the bubble.
    void CountRewardChest(const std::vector<VirtualCurrency>& rewards, size_t count);

    void SoundComingChest();
    void SoundJumpChest();
    void SoundOpenChest();

    bool OnAnimationEvent(const AnimationEvent& event) override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
