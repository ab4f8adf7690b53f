/*
 * Stands in for playback with a timer and a still picture. Prepare checks the file and sets the
 * picture, Play prepares on demand and starts the clock, and OnUpdate advances it until the end
 * event. A failed Prepare leaves the player unprepared, which is how Play knows to give up.
 */
#include "engine/video/VideoPlayer.h"

#include <filesystem>
#include <memory>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/assets/PngSize.h"

std::string VideoPlayer::StillPathFor(const std::string& videoPath) {
    return std::filesystem::path(videoPath).replace_extension(".png").string();
}

void VideoPlayer::OnCreated() {
    if (playOnAwake) Play();
}

void VideoPlayer::Prepare() {
    // The same file again only repeats the event, without touching the disk or the log.
    if (prepared && preparedUrl == url) {
        prepareCompleted.Invoke();
        return;
    }
    prepared = false;
    std::error_code error;
    // With an error code, a failed file query returns false instead of throwing and counts as a
    // missing file.
    if (url.empty() || !std::filesystem::is_regular_file(url, error)) {
        std::string message = "VideoPlayer: no video file at \"" + url + "\"";
        Console::Error(message);
        errorReceived.Invoke(message);
        return;
    }
    prepared = true;
    preparedUrl = url;
    std::string still = StillPathFor(url);
    auto size = ReadPngSize(still);
    if (size) {
        if (auto* image = targetImage.Get()) {
            auto texture = std::make_shared<Texture2D>(Texture2D{still, size->width, size->height});
            image->sprite = Sprite::Create(texture, Rect(0, 0, static_cast<float>(size->width), static_cast<float>(size->height)));
        }
    }
    Console::Info("VideoPlayer: no video decoder in this build; \"" + url + "\" shows " +
                  (size ? "its still " + still : std::string("no picture")) + " for " + std::to_string(stillDuration) +
                  " s");
    prepareCompleted.Invoke();
}

void VideoPlayer::Play() {
    if (!prepared || preparedUrl != url) {
        Prepare();
        if (!prepared) return;
    }
    if (playing) return;
    playing = true;
    started.Invoke();
}

// The time is kept, so Play resumes from here, whereas Stop rewinds.
void VideoPlayer::Pause() { playing = false; }

void VideoPlayer::Stop() {
    playing = false;
    time = 0;
}

void VideoPlayer::OnUpdate() {
    if (!playing) return;
    auto* loop = MainLoop::Current();
    if (!loop) return;
    time += loop->UnscaledDeltaTime();
    if (time < stillDuration) return;
    if (isLooping) {
        time = 0;
    } else {
        playing = false;
        time = stillDuration;
    }
    // The state is settled before the event, so a listener can call Play or Stop and have it last.
    loopPointReached.Invoke();
}
