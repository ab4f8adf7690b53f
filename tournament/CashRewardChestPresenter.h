#pragma once
// One key chest as drawn: its picture (one per chest), the shine of the chest being earned in
// that chest's colour, and the CRC it pays as a reward card under it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class GameObject;
class Image;
class ParticleSystem;
class RewardItem;
class Slider;
class Sprite;

class CashRewardChestPresenter : public Component {
public:
    static constexpr int kChestPictures = 5;

    // Editor-set.
    WeakRef<ParticleSystem> shineParticle;
    WeakRef<GameObject> particleParents;
    std::vector<Color> shineColors;  // one per chest
    WeakRef<Image> chestImage;
    std::vector<std::shared_ptr<const Sprite>> chestSprites;  // one per chest
    WeakRef<GameObject> rewardParent;
    std::string rewardItem = "RewardItem";  // the card template

    WeakRef<RewardItem> crcItem;

    // The chest being earned: its picture, its shine lit in its colour, its prize.
    void SetupActive(int32_t index, int32_t crc);
    // A chest drawn without its shine.
    void SetupDeActive(int32_t index, int32_t crc);

    // A chest of `size` canvas units under `parent`: its shine, picture and prize card.
    static CashRewardChestPresenter& Build(Ui parent, std::string name, float size);
    // The key progress bar that fills from the right over `bar`, not moved by a finger.
    static Slider& BuildKeyBar(Ui bar);

private:
    void ShowChest(int32_t index, int32_t crc);
};
