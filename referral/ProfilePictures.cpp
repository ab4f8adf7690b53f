/*
 * Puts a profile's avatar and frame on two images in sequence: the frame is requested only once
 * the avatar's load has finished.
 */
#include "referral/ProfilePictures.h"

#include <utility>

#include "engine/ui/Image.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/cosmetics/CosmeticScriptableObjects.h"

Task<void> ShowProfilePictures(std::shared_ptr<CosmeticLoader> loader, NakamaUserData profile, WeakRef<Image> avatarImage,
                               WeakRef<Image> frameImage) {
    if (!loader) co_return;
    auto avatarLoading = loader->GetAvatarData(profile.AvatarName.value_or(""));
    auto avatar = co_await std::move(avatarLoading);
    // The image is looked up after the wait, as it may be destroyed during the load; a null avatar
    // leaves its sprite unchanged.
    if (auto* image = avatarImage.Get(); image && avatar) image->sprite = avatar->GetSprite();
    auto frameLoading = loader->GetFrameData(profile.Frame.value_or(""));
    auto frame = co_await std::move(frameLoading);
    if (auto* image = frameImage.Get(); image && frame) image->sprite = frame->GetSprite();
}
