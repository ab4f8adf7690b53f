#pragma once
// The avatar and then the frame of a profile, loaded through the cosmetic loader (a name the
// build does not know gives the kind's first cosmetic) and put on the two images as they come;
// images gone by then are left alone.
#include <memory>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/NakamaUserData.h"

class CosmeticLoader;
class Image;

[[nodiscard]] Task<void> ShowProfilePictures(std::shared_ptr<CosmeticLoader> loader, NakamaUserData profile,
                                             WeakRef<Image> avatarImage, WeakRef<Image> frameImage);
