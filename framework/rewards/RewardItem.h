#pragma once
// The tournament's small reward card: a currency or an avatar or a sticker with its amount. Its
// owner makes it once and refills it in place for every new reward.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "server/VirtualCurrency.h"

class Animator;
class Image;
class Text;

class RewardItem : public Component {
public:
    static constexpr const char* kTemplateKey = "RewardItem";

    // Editor-set.
    WeakRef<Image> icon;
    WeakRef<Text> amount;
    WeakRef<Animator> animator;
    std::vector<WeakRef<GameObject>> effects;  // element 2 marks XP and cosmetics

    VirtualCurrency virtualCurrency;
    bool finished = false;

    void Setup(const VirtualCurrency& reward) { virtualCurrency = reward; }
    // Fills the card from virtualCurrency; avatars and stickers arrive later on the main loop.
    void SetupReward();
    void SkipAnimation();
    void AnimationCard();

    static void BuildTemplate(GameObject& root);

private:
    Task<void> FillCosmetic(WeakRef<RewardItem> self, VirtualCurrency reward);
    void ShowEffect();
};
