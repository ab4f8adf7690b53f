/*
 * Runs the tutorial video from preparation to close. Setup silences the audio, wires the player's
 * three events and starts preparing; OnPrepared then plays the video. The end, an error and the
 * skip button lead to Close, which stops the player and restores the audio, and only the end goes
 * on to run the opener's action. Quitting the app while the screen is open restores the audio too.
 */
#include "rewards/Panel_TutorialVideo.h"

#include <utility>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/video/VideoPlayer.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/AudioManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/ui/EditorFields.h"

namespace {

void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

}  // namespace

std::filesystem::path Panel_TutorialVideo::StreamingAssetsPath() {
    auto* catalogue = AssetCatalogue::Current();
    return (catalogue ? catalogue->Root() : AssetCatalogue::DefaultRoot()) / "streaming";
}

void Panel_TutorialVideo::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"videoPlayer", videoPlayer.Get() != nullptr},
                                     {"loadingText", loadingText.Get() != nullptr},
                                     {"skipButton", skipButton.Get() != nullptr}});
#endif
    // The subscription holds a weak reference and does nothing after Close, which has restored the
    // audio already.
    quitting = Application::Shared().applicationQuit.Subscribe([self = WeakRef(this)] {
        if (!self || self->IsCloseCalled) return;
        if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Investigate", "TutorialVideo", "Quit");
        // The switches are stored: leaving them silenced would keep the game mute next time.
        self->RestoreAudio();
    });
}

void Panel_TutorialVideo::Setup(std::function<void()> done) {
    onDone = std::move(done);
    if (auto* audio = AudioManager::Instance()) {
        // The states must be read before the two calls below change them. For those calls true
        // means off: RestoreAudio passes false to switch sound back on.
        std::tie(musicStateAtStart, sfxStateAtStart) = audio->GetAudioStates();
        audio->OnOffSFX(true);
        audio->OnOffMusic(true);
        audioSilenced = true;
    }
    Show(loadingText, true);
    // An opener's action means the video must be watched to its end, so the skip button shows only
    // without one.
    Show(skipButton, !onDone);
    auto* player = videoPlayer.Get();
    if (!player) return;
    player->url = (StreamingAssetsPath() / kVideoFileName).string();
    // Old listeners go first, so a second Setup on the same player does not make each event fire
    // twice.
    player->prepareCompleted.RemoveAllListeners();
    player->loopPointReached.RemoveAllListeners();
    player->errorReceived.RemoveAllListeners();
    auto self = WeakRef(this);
    player->prepareCompleted.AddListener([self] {
        if (self) self->OnPrepared();
    });
    player->loopPointReached.AddListener([self] {
        if (self) self->OnVideoEnd();
    });
    player->errorReceived.AddListener([self](const std::string&) {
        if (self) self->OnVideoError();
    });
    player->Prepare();
}

void Panel_TutorialVideo::OnPrepared() {
    Show(loadingText, false);
    if (auto* player = videoPlayer.Get()) player->Play();
}

void Panel_TutorialVideo::OnVideoEnd() {
    // Copied before Close, since closing may destroy this panel and its onDone; the action runs
    // after the screen has closed.
    auto done = onDone;
    Close();
    if (done) done();
}

void Panel_TutorialVideo::OnVideoError() {
    // Nothing to watch: the screen goes, and a reward that asks for the whole video is not run.
    GlobalLogger::LogError("Panel_TutorialVideo: the tutorial video does not play");
    Close();
}

void Panel_TutorialVideo::RestoreAudio() {
    if (!audioSilenced) return;
    // Cleared first, so that of a quit and a close only the first restores anything.
    audioSilenced = false;
    auto* audio = AudioManager::Instance();
    if (!audio) return;
    const auto [music, sfx] = audio->GetAudioStates();
    // Switches on only what was on at the start and is off now. Music that the player had off, for
    // example, stays off, and a switch turned on meanwhile is left alone.
    if (sfxStateAtStart && !sfx) audio->OnOffSFX(false);
    if (musicStateAtStart && !music) audio->OnOffMusic(false);
}

void Panel_TutorialVideo::Close() {
    // Closing twice is harmless: the second call returns before it touches the player, the audio
    // or the base class.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    if (auto* player = videoPlayer.Get()) {
        player->Stop();
        player->SetEnabled(false);
    }
    RestoreAudio();
    PlayerPrefsData::SetIsTutorialVideoShown(true);
    TutorialVideoScreen::Close();
}
