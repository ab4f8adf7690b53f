// Sources, mixer groups and the null backend on the virtual clock.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Console.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"

namespace {

// One second of silence at 100 frames per second.
std::shared_ptr<const AudioClip> OneSecondClip(std::string name = "BUTTON") {
    // 100 frames at 100 per second on one channel last one second. The vector's samples start at
    // zero, hence the silence.
    return std::make_shared<const AudioClip>(std::move(name), 100, 1, std::vector<int16_t>(100));
}

// Declaration order matters here: the installation refers to the loop and the backend, so it is
// built after both and destroyed before them. The two groups come after the mixer that makes them,
// and they exist by the time the constructor body exposes their volumes.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : loop(std::make_unique<VirtualClock>()), installation(backend, &loop) {
        loop.SetTargetFrameRate(10);  // each frame is 0.1 s on the virtual clock
        mixer.ExposeVolume("Music", music);
        mixer.ExposeVolume("SFX", effects);
        mixer.ExposeVolume("GameSound", mixer.Master());
        loop.RunFrame();  // the loop's clock starts with its first frame
    }

    void RunSeconds(double seconds) {
        // Rounding matters because the cases subtract times: 0.6 - 0.4 comes out slightly under
        // 0.2, and plain truncation would run one frame instead of two.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) loop.RunFrame();
    }

    MainLoop loop;
    NullAudioBackend backend;
    AudioBackendInstallation installation;
    AudioMixer mixer{"Main"};
    std::shared_ptr<AudioMixerGroup> music = mixer.AddGroup("Music");
    std::shared_ptr<AudioMixerGroup> effects = mixer.AddGroup("SFX");
};

TEST(DecibelsTest, GainFollowsDecibelsAndIsSilentFromMinusEighty) {
    struct Case {
        float decibels;
        float gain;
    };
    // The gain is 10 to the power of decibels / 20, so -20 gives 0.1 and -6.0206 gives 0.5. At -80
    // and below the result is cut to exactly 0, and NaN is treated as silence too.
    for (const auto& c : std::vector<Case>{{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-79.9f, 1.0116e-4f},
                                           {-80, 0}, {-81, 0}, {NAN, 0}}) {
        SCOPED_TRACE(c.decibels);
        EXPECT_NEAR(DecibelsToGain(c.decibels), c.gain, 1e-4);
    }
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOverPitchOrUntilStopped) {
    struct Case {
        std::string name;
        float pitch;
        bool loop;
        double stillPlayingAt;  // seconds after Play; < 0: skip
        double stoppedAt;       // seconds after Play; < 0: plays on
    };
    // The two times lie 0.1 s, one frame, either side of the expected end. The clip lasts 1 /
    // pitch seconds: 0.5 s at pitch 2, and 10 s for pitch 0 once that is raised to 0.1.
    const std::vector<Case> cases = {
        {"normal speed", 1, false, 0.9, 1.1},
        {"double speed ends at half the length", 2, false, 0.4, 0.6},
        {"pitch below the range is clamped to 0.1", 0, false, 9.9, 10.1},
        {"a loop plays on", 1, true, 5, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource source;
        source.clip = OneSecondClip();
        source.pitch = c.pitch;
        source.loop = c.loop;
        source.Play();
        RunSeconds(c.stillPlayingAt);
        EXPECT_TRUE(source.IsPlaying());
        if (c.stoppedAt >= 0) {
            // The first stretch has already been run, so only the difference is added.
            RunSeconds(c.stoppedAt - c.stillPlayingAt);
            EXPECT_FALSE(source.IsPlaying());
        }
        source.Stop();
        EXPECT_FALSE(source.IsPlaying());
    }
}

TEST_F(AudioSourceTest, PlayingAgainRestartsFromTheBeginning) {
    AudioSource source;
    source.clip = OneSecondClip();
    source.Play();
    RunSeconds(0.7);
    source.Play();
    RunSeconds(0.7);
    EXPECT_TRUE(source.IsPlaying());  // 1.4 s after the first Play, 0.7 s after the restart
    EXPECT_EQ(backend.History().size(), 2u);
}

TEST_F(AudioSourceTest, PlayWithoutAClipIsALogLineAndPlaysNothing) {
    ConsoleCapture console;
    AudioSource source;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(backend.History().empty());
    EXPECT_TRUE(console.Contains("Play with no clip"));
}

TEST_F(AudioSourceTest, GainIsVolumeTimesEveryGroupAboveTheSource) {
    AudioSource source;
    source.clip = OneSecondClip();
    source.volume = 0.5f;
    source.outputAudioMixerGroup = music;
    ASSERT_TRUE(mixer.SetFloat("Music", -6.0206f));
    source.Play();
    ASSERT_EQ(backend.History().size(), 1u);
    // 0.5 from the source times 0.5 from the music group, with the master still at 0 dB, a gain of
    // 1.
    EXPECT_NEAR(backend.History()[0].params.gain, 0.25f, 1e-3);

    // The master's fade reaches the sound that is playing now, without a new Play.
    AudioVoice voice = 1;
    ASSERT_TRUE(mixer.SetFloat("GameSound", -6.0206f));
    // SetFloat acts at once, with no frame in between: 0.25 times the master's 0.5 is 0.125.
    EXPECT_NEAR(backend.GainOf(voice), 0.125f, 1e-3);
    // The switch's -80 dB silences it.
    ASSERT_TRUE(mixer.SetFloat("Music", -80));
    EXPECT_EQ(backend.GainOf(voice), 0);
    // Fields reach the playing sound at the end of the frame.
    ASSERT_TRUE(mixer.SetFloat("Music", 0));
    source.volume = 1;
    loop.RunFrame();
    // Volume and the music group are both back at 1, so only the master's 0.5 remains.
    EXPECT_NEAR(backend.GainOf(voice), 0.5f, 1e-3);
    source.mute = true;
    loop.RunFrame();
    EXPECT_EQ(backend.GainOf(voice), 0);
}

TEST_F(AudioSourceTest, ExposedParametersKeepWhatWasSetAndRefuseUnknownNames) {
    ConsoleCapture console;
    float value = 1;
    EXPECT_TRUE(mixer.GetFloat("Music", value));
    EXPECT_EQ(value, 0);
    // A fade that steps past the floor reads back what it wrote.
    EXPECT_TRUE(mixer.SetFloat("GameSound", -81));
    EXPECT_TRUE(mixer.GetFloat("GameSound", value));
    // The parameter keeps the raw -81 although the gain is already silent from -80, so a fade that
    // reads its own value back can go on from there.
    EXPECT_EQ(value, -81);
    EXPECT_TRUE(mixer.ClearFloat("GameSound"));
    EXPECT_TRUE(mixer.GetFloat("GameSound", value));
    EXPECT_EQ(value, 0);

    // A value no parameter holds, so the check below shows that a failed GetFloat leaves its
    // output argument untouched.
    value = 5;
    EXPECT_FALSE(mixer.SetFloat("music", -80));  // names are exact, case included
    EXPECT_FALSE(mixer.GetFloat("Voices", value));
    EXPECT_EQ(value, 5);
    // The refusal must also leave the stored 0 as it was, since a NaN kept here would spoil each
    // gain computed from it.
    EXPECT_FALSE(mixer.SetFloat("SFX", NAN));
    EXPECT_TRUE(mixer.GetFloat("SFX", value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(console.Contains("no exposed parameter \"music\""));
    EXPECT_TRUE(console.Contains("non-finite"));
    EXPECT_EQ(mixer.FindGroup("SFX"), effects);
    EXPECT_EQ(mixer.FindGroup("Missing"), nullptr);
}

TEST_F(AudioSourceTest, ASourceOutlivingItsMixerKeepsItsGroup) {
    AudioSource source;
    source.clip = OneSecondClip();
    {
        AudioMixer shortLived("Short");
        auto group = shortLived.AddGroup("Effects");
        shortLived.ExposeVolume("Effects", group, -6.0206f);
        source.outputAudioMixerGroup = group;
    }
    // The mixer and the local pointer are both gone by now, so the source's own shared pointer has
    // to keep the group alive, with its -6.0206 dB still in force.
    source.Play();
    EXPECT_NEAR(backend.History().back().params.gain, 0.5f, 1e-3);
}

TEST_F(AudioSourceTest, AVoiceOfAReplacedBackendIsNotPlayingAndNotHandedToTheNewOne) {
    AudioSource source;
    source.clip = OneSecondClip();
    // Looping rules out a natural end, so IsPlaying can turn false below only because the backend
    // was replaced.
    source.loop = true;
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    NullAudioBackend other;
    {
        // Voice numbers mean something only to the backend that gave them out. The source
        // therefore has to notice the change rather than pass its old number on.
        AudioBackendInstallation replaced(other, nullptr);
        EXPECT_FALSE(source.IsPlaying());
        source.Stop();  // must not stop voice 1 of the other backend
        EXPECT_TRUE(other.History().empty());
    }
}

TEST_F(AudioSourceTest, DestroyingASourceStopsItsSound) {
    AudioVoice voice = 0;
    {
        AudioSource source;
        source.clip = OneSecondClip();
        // A looping sound can't finish by itself, so the silence after the block must come from
        // the source's destruction.
        source.loop = true;
        source.Play();
        voice = 1;
        EXPECT_TRUE(backend.IsPlaying(voice));
    }
    EXPECT_FALSE(backend.IsPlaying(voice));
}

}  // namespace
