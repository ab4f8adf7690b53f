#pragma once
// A UI image that shows a cached picture: its placeholder at once, the picture once the file
// cache has it.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "framework/announcements/DeveloperAnnouncement.h"

class Image;

class ImageDownloader : public Component {
public:
    static constexpr float kWidth = 990;
    static constexpr float kHeight = 555;

    // Editor-set.
    std::shared_ptr<const Sprite> placeholder;
    WeakRef<Image> image;

    // The aspect changes nothing: every picture is cut at 990 x 555.
    void Setup(const std::string& cacheKey, const std::string& address, MediaAspect aspect);
    void SpriteLoad(std::shared_ptr<const Sprite> sprite);
};
