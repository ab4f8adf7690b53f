/*
 * Play puts up the placeholder and makes the player before it asks for the file, because Playback,
 * called later with the file's path, finds its target only through the weak reference that Play
 * stored. Playback then sets the path, prepares and starts the player.
 */
#include "framework/announcements/AnnouncementVideoPlayer.h"

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoPlayer.h"
#include "framework/files/FileUtils.h"
#include "framework/core/GlobalLogger.h"

void AnnouncementVideoPlayer::Play(const std::string& cacheKey, const std::string& address) {
    if (auto* still = image.Get()) {
        still->sprite = placeholder;
        if (auto* parent = still->GetGameObject().Parent()) parent->SetActive(true);
    }
    auto* catalogue = AssetCatalogue::Current();
    auto* copy = catalogue ? catalogue->Instantiate(videoPlayer, &GetGameObject()) : nullptr;
    player = WeakRef(copy ? copy->GetComponent<VideoPlayer>() : nullptr);
    if (auto* p = player.Get()) p->targetImage = image;
    FireAndForget(StartTask([cacheKey, address, self = WeakRef(this)] {
        // The download can outlast this component, so the callback holds a weak reference and does
        // nothing once it is gone.
        return FileUtils::GetVideoFromData(cacheKey, address, [self](const std::string& path) {
            if (self) self->Playback(path);
        });
    }));
}

void AnnouncementVideoPlayer::Playback(const std::string& path) {
    auto* p = player.Get();
    if (!p) {
        GlobalLogger::LogError("Video playing failed: no video player");
        return;
    }
    p->url = path;
    p->Prepare();
    p->Play();
}
