#pragma once
// The tutorial video, full screen. Music and effects are silenced while it plays and put back
// as they were when it closes; every close marks the video as shown. Played for its reward the
// screen has no skip control and runs the opener's action once the video reaches its end;
// played again (or from the new-user prompt) it can be skipped.
#include <filesystem>
#include <functional>

#include "engine/Event.h"
#include "engine/WeakRef.h"
#include "framework/tutorials/TutorialScreens.h"

class GameObject;
class VideoPlayer;

class Panel_TutorialVideo : public TutorialVideoScreen {
public:
    static constexpr const char* kVideoFileName = "KLV_Tutorial.mp4";

    // Editor-set.
    WeakRef<VideoPlayer> videoPlayer;
    WeakRef<GameObject> loadingText;
    WeakRef<GameObject> skipButton;

    bool sfxStateAtStart = false;
    bool musicStateAtStart = false;

    void Setup(std::function<void()> done) override;
    void Close() override;

    // The app's read-only data folder, which holds the video and its still.
    [[nodiscard]] static std::filesystem::path StreamingAssetsPath();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void OnPrepared();
    void OnVideoEnd();
    void OnVideoError();
    void RestoreAudio();

    std::function<void()> onDone;
    bool audioSilenced = false;
    EventSubscription quitting;
};
