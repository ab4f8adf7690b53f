#pragma once
// Plays one clip at a time through the installed backend, routed to a mixer group. Playing
// again restarts the clip. Changes of volume, mute and the mixer reach a playing sound at once
// (mixer) or at the end of the frame (fields); pitch and loop apply from the next Play.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"

class AudioSource {
public:
    AudioSource();
    ~AudioSource();  // stops its sound
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0 to 1
    float pitch = 1;   // 0.1 to 3
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // read by the owner when it makes the source
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;  // null: straight to the output

    void Play();
    void Stop();
    [[nodiscard]] bool IsPlaying() const;

    // The gain the sound plays at: volume, mute and every mixer group above the source.
    [[nodiscard]] float EffectiveGain() const;
    // Hands a changed gain to the playing sound.
    void Refresh();
    static void RefreshAll();

private:
    AudioBackend* PlayingBackend() const;  // the backend holding our voice, if it is still current

    AudioVoice voice = 0;
    uint64_t backendSerial = 0;
    float appliedGain = 0;
};
