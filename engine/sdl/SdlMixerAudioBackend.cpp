/*
 * Play finds or converts the clip's samples for the device, picks an idle mixer channel and
 * returns a voice that packs the channel with its generation. Stop, IsPlaying and SetGain decode
 * the voice through ChannelOf and leave the mixer alone once a later sound has taken the channel.
 * Converted chunks are kept in a map, and those of dead clips are swept out when a lookup misses.
 */
#include "engine/sdl/SdlMixerAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/Console.h"

namespace {

constexpr int ChannelBits = 8;

// Generation 3 on channel 5 gives 3 * 256 + 5 = 773. Play raises the generation before using it,
// so the first voice of channel 0 is 256 and 0 can mean no voice.
AudioVoice MakeVoice(int channel, uint32_t generation) {
    return (static_cast<AudioVoice>(generation) << ChannelBits) | static_cast<AudioVoice>(channel);
}

int MixVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // Clips are converted to what the mixer reports here, which need not be the values asked for
    // above.
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(Channels);
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend(frequency, format, channels));
}

SdlMixerAudioBackend::SdlMixerAudioBackend(int deviceFrequency, Uint16 deviceFormat, int channels)
    : frequency(deviceFrequency), format(deviceFormat), deviceChannels(channels) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops before the chunks go. The sample buffers die with the map after this body,
    // when the mixer is already closed.
    Mix_HaltChannel(-1);
    for (auto& [key, entry] : chunks) Mix_FreeChunk(entry.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A clip released while it still sounds is cut off here, at the next cache miss, because the
// channel reads memory that is about to be freed.
void SdlMixerAudioBackend::DropChunksOfDeadClips() {
    std::erase_if(chunks, [](const auto& item) {
        const Chunk& entry = item.second;
        if (!entry.clip.expired()) return false;
        for (int channel = 0; channel < Channels; ++channel)
            if (Mix_GetChunk(channel) == entry.chunk) Mix_HaltChannel(channel);
        Mix_FreeChunk(entry.chunk);
        return true;
    });
}

// Pitches are told apart by hundredths, so 1.0 and 1.004 share key 100. Null means an empty clip
// or a failed conversion; neither is cached.
Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip, float pitch) {
    const int hundredths = static_cast<int>(std::lround(pitch * 100));
    const auto key = std::make_pair(clip->Id(), hundredths);
    if (auto found = chunks.find(key); found != chunks.end()) return found->second.chunk;
    DropChunksOfDeadClips();
    if (clip->Frames() == 0) return nullptr;

    // Playing faster is playing the same samples as if they were recorded at a higher rate.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->Frequency() * (hundredths / 100.0))));
    // At pitch 1.5 a 44100 Hz clip is declared as 66150 Hz, so it comes out with two thirds of its
    // frames.
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->Channels()), sourceRate, format,
                           static_cast<Uint8>(deviceChannels), frequency);
    if (!stream) {
        Console::Error("SdlMixerAudioBackend: cannot convert " + clip->Name() + ": " + SDL_GetError());
        return nullptr;
    }
    const auto& samples = clip->Samples();
    SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size() * sizeof(int16_t)));
    // Without the flush the resampler would hold back the end of the clip.
    SDL_AudioStreamFlush(stream);
    Chunk entry;
    entry.clip = clip;
    entry.samples.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
    const int got = SDL_AudioStreamGet(stream, entry.samples.data(), static_cast<int>(entry.samples.size()));
    SDL_FreeAudioStream(stream);
    entry.samples.resize(static_cast<size_t>(std::max(0, got)));
    if (entry.samples.empty()) return nullptr;
    entry.chunk = Mix_QuickLoad_RAW(entry.samples.data(), static_cast<Uint32>(entry.samples.size()));
    if (!entry.chunk) {
        Console::Error("SdlMixerAudioBackend: cannot load " + clip->Name() + ": " + Mix_GetError());
        return nullptr;
    }
    // Moving the entry keeps the vector's buffer at the same address, so the chunk's pointer into
    // it stays valid.
    return chunks.emplace(key, std::move(entry)).first->second.chunk;
}

AudioVoice SdlMixerAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const AudioPlayParams& params) {
    if (!clip) return 0;
    Mix_Chunk* chunk = ChunkFor(clip, std::clamp(params.pitch, MinimumPitch, MaximumPitch));
    if (!chunk) return 0;
    // The channel is chosen here so its volume is set before the first samples are mixed.
    int channel = 0;
    while (channel < Channels && Mix_Playing(channel)) ++channel;
    // With all channels busy the new sound is dropped; none is stolen from a playing one.
    if (channel == Channels) {
        Console::Warning("SdlMixerAudioBackend: no free channel for " + clip->Name());
        return 0;
    }
    Mix_Volume(channel, MixVolume(params.gain));
    if (Mix_PlayChannel(channel, chunk, params.loop ? -1 : 0) != channel) {
        Console::Warning("SdlMixerAudioBackend: cannot play " + clip->Name() + ": " + Mix_GetError());
        return 0;
    }
    return MakeVoice(channel, ++generations[channel]);
}

// Voice 773 splits into channel 5 and generation 3, and counts only while generations[5] is still
// 3.
int SdlMixerAudioBackend::ChannelOf(AudioVoice voice) const {
    const auto channel = static_cast<int>(voice & ((1u << ChannelBits) - 1));
    if (voice == 0 || channel >= Channels) return -1;
    return generations[channel] == static_cast<uint32_t>(voice >> ChannelBits) ? channel : -1;
}

void SdlMixerAudioBackend::Stop(AudioVoice voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

bool SdlMixerAudioBackend::IsPlaying(AudioVoice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudioBackend::SetGain(AudioVoice voice, float gain) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(gain));
}
