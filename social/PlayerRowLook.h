#pragma once
// What the player rows of the friends screens share: the avatar, frame, name, level star and
// level of a profile. The widgets are held weakly, so a row that goes while a cosmetic loads
// is left alone.
#include <memory>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/NakamaUserData.h"

class CosmeticLoader;
class Image;
class Text;

struct PlayerRowLook {
    WeakRef<Image> avatarImage, frameImage;
    WeakRef<Text> displayNameText;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
};

[[nodiscard]] Task<void> ShowPlayerRowLook(std::shared_ptr<CosmeticLoader> loader, NakamaUserData profile, PlayerRowLook look);
