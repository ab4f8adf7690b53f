/*
 * Fills one player row from a profile: the avatar and the frame load one after the other, and only
 * then are the name, the star and the level written. A cosmetic that comes back null leaves its
 * picture as it was.
 */
#include "social/PlayerRowLook.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"

Task<void> ShowPlayerRowLook(std::shared_ptr<CosmeticLoader> loader, NakamaUserData profile, PlayerRowLook look) {
    // Without a loader only these two pictures are skipped; the name and level still show.
    if (loader) {
        auto avatar = co_await loader->GetAvatarData(profile.AvatarName.value_or(""));
        if (avatar && look.avatarImage) look.avatarImage->sprite = avatar->GetSprite();
        auto frame = co_await loader->GetFrameData(profile.Frame.value_or(""));
        if (frame && look.frameImage) look.frameImage->sprite = frame->GetSprite();
    }
    if (auto* name = look.displayNameText.Get()) name->text = GameExtensions::ToFixFarsi(profile.DisplayName.value_or(""));
    if (auto assets = ServiceLocator::TryFind<AssetLoader>()) {
        auto star = assets->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(profile.Level));
        if (star && look.levelImage) look.levelImage->sprite = star;
    }
    if (auto* level = look.levelText.Get()) level->text = GameExtensions::ToFixFarsi(std::to_string(profile.Level));
}
