#pragma once
// Plays a cached video in the announcement's media area: the placeholder while the file
// comes, then a copy of the player template that plays it from the data folder.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"

class Image;
class VideoPlayer;

class AnnouncementVideoPlayer : public Component {
public:
    // Editor-set.
    std::string videoPlayer;  // the template of the player
    WeakRef<Image> image;     // shown while the video loads
    std::shared_ptr<const Sprite> placeholder;

    WeakRef<VideoPlayer> player;  // of the copy made last

    // Each call makes one more copy of the template, kept until this object goes.
    void Play(const std::string& cacheKey, const std::string& address);

private:
    void Playback(const std::string& path);
};
