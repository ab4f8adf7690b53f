#pragma once
// Plays a local video file into a UI image. This build has no video decoder: the player shows
// the video's still (a PNG beside the file with the same name, else the image's own picture)
// for `stillDuration` seconds of real time, and says so in the log once per file. Everything
// the game waits for still happens: prepared, started, and the end (loop point) after the
// still's time. A missing file is an error event and a log line, never a silent wait.
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

class VideoPlayer final : public Component {
public:
    std::string url;  // a local file path
    bool playOnAwake = false;
    bool isLooping = false;
    float stillDuration = 3;
    WeakRef<Image> targetImage;

    UiEvent<> prepareCompleted;
    UiEvent<> started;
    UiEvent<> loopPointReached;
    UiEvent<const std::string&> errorReceived;

    // Checks the file; prepareCompleted, or errorReceived, follows at once.
    void Prepare();
    void Play();
    void Pause();
    void Stop();

    [[nodiscard]] bool IsPrepared() const { return prepared; }
    [[nodiscard]] bool IsPlaying() const { return playing; }
    [[nodiscard]] double Time() const { return time; }
    [[nodiscard]] double Length() const { return stillDuration; }
    // The still that stands for the file: "<file without extension>.png".
    [[nodiscard]] static std::string StillPathFor(const std::string& videoPath);

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    bool prepared = false;
    bool playing = false;
    double time = 0;
    std::string preparedUrl;
};
