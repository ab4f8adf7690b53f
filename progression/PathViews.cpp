// The progression path's views: a level's marker and one of its items.
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "progression/PathLevelProgressions.h"
#include "progression/PointRewards.h"

void PathLevelProgressions::SetupLevel(int32_t value) {
    level = value;
    // Converted to text first, since the label shows the string ToFixFarsi returns and not the raw
    // number kept in level.
    if (auto* text = numberLevels.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(value), false, true);
}

void PathLevelProgressions::UnlockLevel() {
    // Hiding an already hidden lock changes nothing, so repeated unlocks are harmless.
    if (auto* lock = locked.Get()) lock->SetActive(false);
}

// Leaves the background alone, so an item keeps its locked plate until Unlock. Each part is filled
// only if its reference still resolves.
void PointRewards::Setup(const std::string& title, std::shared_ptr<const Sprite> picture, std::function<void()> onTap) {
    if (auto* text = titleRewards.Get()) text->text = GameExtensions::ToFixFarsi(title, false, true);
    action = std::move(onTap);
    if (auto* icon = rewardIconChest.Get()) icon->sprite = std::move(picture);
}

void PointRewards::Unlock() {
    if (auto* background = backGrounds.Get()) background->sprite = unLockBackGround;
}
