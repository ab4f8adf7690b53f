/*
 * Puts the placeholder in the image at once, then swaps in the picture when the file cache hands
 * one over; if none comes, the placeholder stays.
 */
#include "framework/files/ImageDownloader.h"

#include "engine/ui/Image.h"
#include "framework/files/FileUtils.h"

void ImageDownloader::Setup(const std::string& cacheKey, const std::string& address, MediaAspect /*aspect*/) {
    if (auto* target = image.Get()) target->sprite = placeholder;
    // Owned by this component: a picture that arrives after it is gone is dropped.
    FireAndForget(StartTask([cacheKey, address, self = WeakRef(this)] {
        return FileUtils::GetSpriteFromData(cacheKey, kWidth, kHeight, address,
                                            [self](std::shared_ptr<const Sprite> sprite) {
                                                if (self) self->SpriteLoad(std::move(sprite));
                                            });
    }));
}

void ImageDownloader::SpriteLoad(std::shared_ptr<const Sprite> sprite) {
    // Both are tested, since the editor may have left the image unset and a null sprite must not
    // blank what is showing.
    if (auto* target = image.Get(); target && sprite) target->sprite = std::move(sprite);
}
