/*
 * Runs the audio manager with the game's own sound data and observes it from outside: the history
 * of played clips, the mixer's volumes and the stored settings. Start creates the manager and runs
 * a frame, which it needs before its stored setting takes effect. The store and the manager's
 * Instance are shared across the process, so tests that loop over cases clear one or destroy the
 * other between rounds. Fades and removal of objects take frames to happen, hence the RunFrames
 * calls before the checks.
 */
#include "framework/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace {

class AudioManagerTest : public ::testing::Test {
protected:
    // Creates the manager from the game's audio data and runs a frame so that it has started.
    AudioManager& Start() {
        manager = AudioManager::Create(world.catalogue);
        // Throws because the ASSERT macros can be used only in functions returning void. A null
        // manager would otherwise be dereferenced by the caller.
        if (!manager) throw std::runtime_error("no audio manager");
        world.RunFrames(1);
        return *manager;
    }
    float Volume(const char* parameter) const {
        float value = 0;
        // The check makes an unknown parameter name fail here instead of passing as a volume of 0.
        EXPECT_TRUE(manager->audioMixer->GetFloat(parameter, value));
        return value;
    }
    std::vector<std::string> PlayedClips() const {
        std::vector<std::string> clips;
        for (const auto& played : world.audio.History()) clips.push_back(played.clip);
        return clips;
    }
    static StoredSettings& Store() { return StoredSettings::Shared(); }

    FrameworkTestWorld world;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EveryNamedSoundPlaysItsOwnClip) {
    const std::vector<std::string> names{
        "BUTTON", "POP", "OUT", "TOAST", "TAP", "button", "MUSIC", "FAKE-FOUND", "MATCH-FOUND", "LOOP-MATCHMAKING",
        "OPEN-MM", "OPEN-VS-FIND", "GET-CAPTURED", "MATCH-START-BANNER", "OFFLINE-MATCH-START", "MATCH-START-GAME",
        "MATCH-SELECT-LINE", "MATCH-INVALID-LINE", "MATCH-CAPTURE-BOX", "MATCH-UPDATE-SCORE", "MATCH-TIMER-TICTIC",
        "MATCH-FINISH-GAME-WIN", "MATCH-FINISH-GAME-LOOSE", "MATCH-FINISH-GAME-DRAW", "FOLD_MOVE", "FOLD_SHAKE",
        "BOMB-SEND", "QUICK-MATCH", "COIN-LOOP", "COIN-LOOP-END", "CHEST-COMING", "CHEST-JUMP", "CHEST-OPEN",
        "SPIN-BUTTON", "SPIN-LOOP", "SPIN-OVER", "CRT-QUEST-DONE", "CRT-QUEST-DONE1", "CRT-QUEST-DONE2"};
    // Opened before the manager is created, so errors while its sounds load count as well as those
    // while playing.
    ConsoleCapture capture;
    auto& audio = Start();
    std::vector<std::string> clips;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        // Cleared for each name, so that exactly one start must come from this call and entry 0 is
        // its clip.
        world.audio.ClearHistory();
        audio.Play(name);
        ASSERT_EQ(world.audio.History().size(), 1u);
        clips.push_back(world.audio.History()[0].clip);
    }
    // std::unique removes only neighbouring duplicates, so equal clips have to be brought together
    // first.
    std::sort(clips.begin(), clips.end());
    EXPECT_EQ(std::unique(clips.begin(), clips.end()), clips.end()) << "two names share a clip";
    EXPECT_FALSE(capture.Contains("[Error]"));
}

TEST_F(AudioManagerTest, UnknownAndEmptyNamesPlayNothingAndStopQuietly) {
    auto& audio = Start();
    audio.Play("");
    audio.Play("NO-SUCH-SOUND");
    audio.Play("Button");  // names are exact, case included
    EXPECT_TRUE(world.audio.History().empty());
    // Opened after the three plays, so the messages checked below come from Stop and
    // IsSoundPlaying.
    ConsoleCapture capture;
    audio.Stop("NO-SUCH-SOUND");
    EXPECT_FALSE(audio.IsSoundPlaying("NO-SUCH-SOUND"));
    EXPECT_TRUE(capture.Contains("AudioManager.Stop: no sound \"NO-SUCH-SOUND\""));
    EXPECT_TRUE(capture.Contains("AudioManager.IsSoundPlaying: no sound \"NO-SUCH-SOUND\""));
}

TEST_F(AudioManagerTest, LowerCaseButtonIsItsOwnSound) {
    auto& audio = Start();
    audio.Play("button");
    audio.Play("BUTTON");
    const auto clips = PlayedClips();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_NE(clips[0], clips[1]);
}

TEST_F(AudioManagerTest, PlayingAgainRestartsTheOneSource) {
    auto& audio = Start();
    audio.Play("MUSIC");
    world.RunFrames(3);
    audio.Play("MUSIC");
    // The history counts starts, not sources: two starts are listed, yet the single Stop below
    // silences the sound.
    EXPECT_EQ(world.audio.History().size(), 2u);
    EXPECT_TRUE(audio.IsSoundPlaying("MUSIC"));
    audio.Stop("MUSIC");
    EXPECT_FALSE(audio.IsSoundPlaying("MUSIC"));
}

TEST_F(AudioManagerTest, StoredOffKeysSilenceTheirKind) {
    struct Case {
        const char* name;
        const char* key;
        bool musicPlays;
        bool effectPlays;
    };
    const Case cases[] = {{"music off", "MusicOff", false, true}, {"effects off", "SfxOff", true, false}};
    auto& audio = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the key set by the previous case, which would otherwise keep its kind silent
        // too.
        Store().DeleteAll();
        // Written after the manager has started, so the key must be read when a sound is played
        // and not just at the start.
        Store().SetInt(c.key, 1);
        world.audio.ClearHistory();
        audio.Play("MUSIC");
        EXPECT_EQ(world.audio.History().size(), c.musicPlays ? 1u : 0u);
        world.audio.ClearHistory();
        audio.Play("BUTTON");
        EXPECT_EQ(world.audio.History().size(), c.effectPlays ? 1u : 0u);
        // An unknown name adds nothing to the history, whichever kind is switched off.
        audio.Play("NO-SUCH-SOUND");
        EXPECT_EQ(world.audio.History().size(), c.effectPlays ? 1u : 0u);
    }
}

TEST_F(AudioManagerTest, SwitchesFlipStoreAndDriveTheMixer) {
    auto& audio = Start();
    EXPECT_EQ(audio.GetAudioStates(), (std::pair{true, true}));
    EXPECT_FALSE(Store().HasKey(AudioManager::dataKey));  // nothing written until a switch changes

    // With false the call flips the switch and returns the new state: on becomes off at -80, and
    // the second call brings it back to on at 0. With true, as for the effects below, it forces
    // the switch off whatever it was.
    EXPECT_FALSE(audio.OnOffMusic(false));
    EXPECT_EQ(Volume("Music"), -80);
    EXPECT_TRUE(audio.OnOffMusic(false));
    EXPECT_EQ(Volume("Music"), 0);
    // Music is back at its first value, but the text is now stored, since each change writes both
    // switches together.
    EXPECT_EQ(Store().GetString(AudioManager::dataKey), R"({"Music":true,"SFX":true})");

    EXPECT_FALSE(audio.OnOffSFX(true));
    EXPECT_FALSE(audio.OnOffSFX(true));  // forcing off when off keeps it off and stores again
    EXPECT_EQ(Volume("SFX"), -80);
    EXPECT_EQ(Store().GetString(AudioManager::dataKey), R"({"Music":true,"SFX":false})");
    EXPECT_TRUE(Store().HasUnsavedChanges());  // the switches leave the save to the store's next one
}

TEST_F(AudioManagerTest, StoredSettingIsAppliedAtStart) {
    struct Case {
        const char* name;
        std::string stored;
        std::pair<bool, bool> states;
        float music;
        float sfx;
    };
    const Case cases[] = {
        {"music off", R"({"Music":false,"SFX":true})", {false, true}, -80, 0},
        {"both off, keys in another case", R"({"music":false,"sfx":false})", {false, false}, -80, -80},
        {"not json counts as nothing stored", "{Music", {true, true}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkTestWorld fresh;
        // Must be stored before the manager is created, since it is read and applied as the
        // manager starts.
        StoredSettings::Shared().SetString(AudioManager::dataKey, c.stored);
        auto* audio = AudioManager::Create(fresh.catalogue);
        ASSERT_NE(audio, nullptr);
        fresh.RunFrames(1);
        EXPECT_EQ(audio->GetAudioStates(), c.states);
        // 1 is neither of the expected volumes, so a read that leaves the variable untouched
        // cannot pass.
        float music = 1, sfx = 1;
        EXPECT_TRUE(audio->audioMixer->GetFloat("Music", music));
        EXPECT_TRUE(audio->audioMixer->GetFloat("SFX", sfx));
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(sfx, c.sfx);
        // The object goes away within the next frame. Without this the manager of the next case
        // would find an older one in place and remove itself.
        Component::Destroy(&audio->GetGameObject());
        fresh.RunFrames(1);
        EXPECT_EQ(AudioManager::Instance(), nullptr);
    }
}

TEST_F(AudioManagerTest, SecondManagerRemovesItself) {
    auto& first = Start();
    auto* second = AudioManager::Create(world.catalogue);
    ASSERT_NE(second, nullptr);
    // The weak reference turns empty once the object is destroyed, so it can be asked after the
    // frame, when the plain pointer may no longer be used.
    auto secondObject = WeakRef(&second->GetGameObject());
    world.RunFrames(1);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(AudioManager::Instance(), &first);
}

TEST_F(AudioManagerTest, PlayNamedSoundMakesTheManagerWhenNeeded) {
    EXPECT_EQ(AudioManager::Instance(), nullptr);
    // Start is not called here: the manager is made on demand, and the sound plays without a frame
    // having run.
    EXPECT_TRUE(AudioManager::PlayNamedSound("POP", world.catalogue));
    ASSERT_NE(AudioManager::Instance(), nullptr);
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"POP"}));
    ConsoleCapture capture;
    // By now the manager exists, so false means that the name is unknown, not that there was
    // nobody to play it.
    EXPECT_FALSE(AudioManager::PlayNamedSound("NO-SUCH-SOUND", world.catalogue));
    EXPECT_TRUE(capture.Contains("no sound \"NO-SUCH-SOUND\" to play"));
    EXPECT_EQ(world.audio.History().size(), 1u);
}

TEST_F(AudioManagerTest, FadesStepOneDecibelAFrame) {
    auto& audio = Start();
    audio.FadeOutSounds();
    // From 0 down to -81 takes 81 steps, so 100 frames are enough, and the fade must stop by
    // itself instead of running on.
    world.RunFrames(100);
    EXPECT_EQ(Volume("GameSound"), -81);
    audio.FadeOutSounds();  // already silent: starts nothing
    world.RunFrames(2);
    EXPECT_EQ(Volume("GameSound"), -81);

    // Set by hand to give the count a known start: -80, one step at once to -79, then 40 frames to
    // -39.
    audio.audioMixer->SetFloat("GameSound", -80);
    audio.FadeInSounds();
    world.RunFrames(40);
    EXPECT_EQ(Volume("GameSound"), -39);  // one step at once, then one at the end of each frame
    // 39 steps remain to 0, so the other frames show that the fade in does not overshoot.
    world.RunFrames(60);
    EXPECT_EQ(Volume("GameSound"), 0);
    audio.audioMixer->SetFloat("GameSound", -1);
    audio.FadeInSounds();  // at -1 or above: starts nothing
    world.RunFrames(2);
    EXPECT_EQ(Volume("GameSound"), -1);
}

}  // namespace
