/*
 * Ties a source to one backend voice and keeps that voice's gain in step with the fields and mixer
 * groups. Play stores the voice with the serial of the backend that issued it; later calls reach
 * the voice through PlayingBackend, which checks both. The constructor and destructor maintain the
 * list that RefreshAll walks.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/Console.h"

namespace {

// Every live source, so mixer changes reach the sounds that are playing. One thread, and each
// source takes itself out when it dies.
std::vector<AudioSource*>& LiveSources() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

AudioSource::AudioSource() { LiveSources().push_back(this); }

AudioSource::~AudioSource() {
    Stop();
    std::erase(LiveSources(), this);
}

AudioBackend* AudioSource::PlayingBackend() const {
    if (voice == 0) return nullptr;
    // A voice number means something only to the backend that issued it; once another is current
    // the serials differ and the old voice counts as gone.
    AudioBackend& backend = AudioBackend::Current();
    return backend.Serial() == backendSerial ? &backend : nullptr;
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0;
    const float group = outputAudioMixerGroup ? outputAudioMixerGroup->Gain() : 1.0f;
    return std::clamp(volume, 0.0f, 1.0f) * group;
}

void AudioSource::Play() {
    // Comes before the clip check, so Play without a clip still ends the old sound.
    Stop();
    if (!clip) {
        Console::Warning("AudioSource: Play with no clip");
        return;
    }
    AudioBackend& backend = AudioBackend::Current();
    AudioPlayParams params;
    params.gain = EffectiveGain();
    params.pitch = std::clamp(pitch, MinimumPitch, MaximumPitch);
    params.loop = loop;
    voice = backend.Play(clip, params);
    backendSerial = backend.Serial();
    appliedGain = params.gain;
}

void AudioSource::Stop() {
    if (AudioBackend* backend = PlayingBackend()) backend->Stop(voice);
    voice = 0;
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = PlayingBackend();
    return backend && backend->IsPlaying(voice);
}

void AudioSource::Refresh() {
    AudioBackend* backend = PlayingBackend();
    if (!backend) return;
    const float gain = EffectiveGain();
    if (gain == appliedGain) return;
    backend->SetGain(voice, gain);
    appliedGain = gain;
}

void AudioSource::RefreshAll() {
    for (AudioSource* source : LiveSources()) source->Refresh();
}
