// The SDL_mixer backend on SDL's dummy audio driver.
#include "engine/sdl/SdlMixerAudioBackend.h"

#include <gtest/gtest.h>

#include "engine/Console.h"

namespace {

// Makes a mono clip of a constant nonzero sample: two seconds are 22050 x 2 = 44100 samples. That
// length keeps a voice playing while a test asks about it.
std::shared_ptr<const AudioClip> Clip(std::string name, int seconds = 2) {
    return std::make_shared<const AudioClip>(std::move(name), 22050, 1,
                                             std::vector<int16_t>(static_cast<size_t>(22050 * seconds), 100));
}

// Each test opens its own backend, so busy channels and cached chunks start from nothing. A failed
// Open leaves the reason in `error`, and the ASSERT in SetUp keeps the test body from running on a
// null pointer.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = SdlMixerAudioBackend::Open(error);
        ASSERT_TRUE(backend) << error;
    }
    std::unique_ptr<SdlMixerAudioBackend> backend;
};

// Voice 0 means that nothing was started, so it must never count as playing.
TEST_F(SdlMixerAudioBackendTest, PlaysAndStops) {
    auto clip = Clip("POP");
    const AudioVoice voice = backend->Play(clip, {});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_FALSE(backend->IsPlaying(0));
}

// A voice has to name one particular playback and not just its channel. After Stop the channel is
// free for the next sound, and a caller that still holds the old voice must not be able to reach
// it.
TEST_F(SdlMixerAudioBackendTest, AnOldVoiceNeverControlsTheSoundThatTookItsChannel) {
    auto first = Clip("OUT");
    auto second = Clip("BUTTON");
    const AudioVoice old = backend->Play(first, {});
    backend->Stop(old);
    const AudioVoice current = backend->Play(second, {});
    ASSERT_NE(current, 0u);
    EXPECT_NE(current, old);
    EXPECT_FALSE(backend->IsPlaying(old));
    // Both calls use the stale voice and should have no effect on the sound now playing.
    backend->Stop(old);
    backend->SetGain(old, 0);
    EXPECT_TRUE(backend->IsPlaying(current));
    // Voices that were never made, or name a channel past the last, are nobody's.
    EXPECT_FALSE(backend->IsPlaying(current + 1));
    EXPECT_FALSE(backend->IsPlaying(0xFF));
}

// Converted audio is cached by clip and pitch together: the same clip at the same pitch shares one
// chunk, while pitch 2 needs a second.
TEST_F(SdlMixerAudioBackendTest, ClipsAreConvertedOncePerPitchAndDroppedWhenReleased) {
    auto clip = Clip("TAP");
    AudioPlayParams pitched;
    pitched.pitch = 2;
    // Each voice is stopped at once so that no channel is still using a chunk when the counts are
    // checked.
    backend->Stop(backend->Play(clip, {}));
    backend->Stop(backend->Play(clip, {}));
    EXPECT_EQ(backend->CachedChunks(), 1u);
    backend->Stop(backend->Play(clip, pitched));
    EXPECT_EQ(backend->CachedChunks(), 2u);

    // Gives up the test's own reference. The two cached copies remain until another clip is
    // converted; then both go and one arrives, so the count falls from 2 to 1.
    clip.reset();
    auto other = Clip("TOAST");
    backend->Stop(backend->Play(other, {}));  // a new conversion sweeps out the released clip's copies
    EXPECT_EQ(backend->CachedChunks(), 1u);
}

TEST_F(SdlMixerAudioBackendTest, WhenEveryChannelIsBusyPlayRefusesWithALogLine) {
    auto clip = Clip("LOOP-MATCHMAKING");
    AudioPlayParams looping;
    // Looping voices cannot run out while the channels are being filled, so every channel is still
    // taken at the extra call.
    looping.loop = true;
    for (int i = 0; i < SdlMixerAudioBackend::Channels; ++i) ASSERT_NE(backend->Play(clip, looping), 0u);
    // Capture starts after the filling, so the line it finds comes from the refused call.
    ConsoleCapture console;
    EXPECT_EQ(backend->Play(clip, looping), 0u);
    EXPECT_TRUE(console.Contains("no free channel"));
}

// A null clip and one with no samples are both answered with voice 0.
TEST_F(SdlMixerAudioBackendTest, EmptyAndMissingClipsPlayNothing) {
    EXPECT_EQ(backend->Play(nullptr, {}), 0u);
    auto empty = std::make_shared<const AudioClip>("empty", 22050, 1, std::vector<int16_t>{});
    EXPECT_EQ(backend->Play(empty, {}), 0u);
}

}  // namespace
