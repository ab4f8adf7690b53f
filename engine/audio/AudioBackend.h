#pragma once
// Where sources send their sounds: the SDL_mixer backend in the app, the null backend in tests
// and wherever no audio device is open ("no audio device" is a normal state, not an error).
#include <cstdint>
#include <memory>

#include "engine/MainLoop.h"

class AudioClip;

// A sound the backend is playing; 0 is no sound. Only meaningful to the backend that made it.
using AudioVoice = uint64_t;

inline constexpr float MinimumPitch = 0.1f;
inline constexpr float MaximumPitch = 3.0f;

struct AudioPlayParams {
    float gain = 1;   // linear, source volume times the mixer's gain
    float pitch = 1;  // playback speed, 0.1 to 3
    bool loop = false;
};

class AudioBackend {
public:
    AudioBackend();
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    [[nodiscard]] virtual bool HasDevice() const = 0;
    // Starts the clip from its beginning; 0 when it cannot be played (the backend logs why).
    [[nodiscard]] virtual AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, const AudioPlayParams& params) = 0;
    virtual void Stop(AudioVoice voice) = 0;
    [[nodiscard]] virtual bool IsPlaying(AudioVoice voice) const = 0;
    virtual void SetGain(AudioVoice voice, float gain) = 0;

    // Tells backends apart, so a voice kept from a backend that was replaced is never handed
    // to the new one.
    uint64_t Serial() const { return serial; }

    // The installed backend, or a null backend when none is installed.
    [[nodiscard]] static AudioBackend& Current();

private:
    uint64_t serial;
};

// Installs a backend for its own lifetime (the previous one comes back when it ends). With a
// loop, playing sources pick up changes of their volume once a frame.
class AudioBackendInstallation {
public:
    explicit AudioBackendInstallation(AudioBackend& backend, MainLoop* loop = MainLoop::Current());
    ~AudioBackendInstallation();
    AudioBackendInstallation(const AudioBackendInstallation&) = delete;
    AudioBackendInstallation& operator=(const AudioBackendInstallation&) = delete;

private:
    AudioBackend* previous;
    LoopHook refresh;
};
