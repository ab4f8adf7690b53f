/*
 * Loads a player's avatar and then the frame, showing each as it arrives, and picks the currency
 * icon for a score. The caller owns the version counter and raises it for each new request.
 */
#include "progression/LeaderboardRowLook.h"

#include <utility>

#include "engine/ui/Image.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/ServiceLocator.h"

Task<void> ShowLeaderboardLook(WeakRef<Component> owner, const uint64_t* version, uint64_t wanted,
                               WeakRef<Image> avatar, WeakRef<Image> frame, std::string avatarName,
                               std::string frameName) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return;
    auto avatarLoad = loader->GetAvatarData(avatarName);
    auto avatarData = co_await std::move(avatarLoad);
    // The owner is tested first because the counter lives inside it; reading it after the owner is
    // gone would be invalid. The same test follows the second wait.
    if (!owner || *version != wanted) co_return;
    if (auto* image = avatar.Get(); image && avatarData) image->sprite = avatarData->GetSprite();
    auto frameLoad = loader->GetFrameData(frameName);
    auto frameData = co_await std::move(frameLoad);
    if (!owner || *version != wanted) co_return;
    if (auto* image = frame.Get(); image && frameData) image->sprite = frameData->GetSprite();
}

std::shared_ptr<const Sprite> LeaderboardCurrencyIcon(CurrencyType type) {
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    // Callers assign the result directly, so null here leaves the icon without a sprite.
    if (!assets) return nullptr;
    return type == CurrencyType::Gem ? assets->GetGem() : assets->GetCoin();
}
