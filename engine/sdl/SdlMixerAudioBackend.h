#pragma once
// Plays clips through SDL2_mixer. Each clip is converted once to the device's format (and once
// per pitch, since SDL2_mixer has no pitch: a pitched copy is resampled) and kept while the
// clip lives. Voices are mixer channels tagged with a generation, so a stopped or finished
// voice is never mistaken for the sound that took its channel next.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

class SdlMixerAudioBackend final : public AudioBackend {
public:
    static constexpr int Channels = 32;

    // Opens the audio device; null (with the reason in `error`) when there is none, which
    // callers treat as "no audio device" and keep the null backend.
    [[nodiscard]] static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& error);
    ~SdlMixerAudioBackend() override;

    [[nodiscard]] bool HasDevice() const override { return true; }
    [[nodiscard]] AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, const AudioPlayParams& params) override;
    void Stop(AudioVoice voice) override;
    [[nodiscard]] bool IsPlaying(AudioVoice voice) const override;
    void SetGain(AudioVoice voice, float gain) override;

    size_t CachedChunks() const { return chunks.size(); }

private:
    SdlMixerAudioBackend(int frequency, Uint16 format, int channels);
    struct Chunk {
        std::weak_ptr<const AudioClip> clip;
        std::vector<Uint8> samples;  // owned here; the Mix_Chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch);
    int ChannelOf(AudioVoice voice) const;  // -1 when the voice is not the channel's current one
    void DropChunksOfDeadClips();

    int frequency;
    Uint16 format;
    int deviceChannels;
    std::map<std::pair<uint64_t, int>, Chunk> chunks;  // by clip id and pitch in hundredths
    uint32_t generations[Channels] = {};
};
