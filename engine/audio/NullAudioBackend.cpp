/*
 * Simulates playback with a clock: Play stores a start time and a length, and IsPlaying compares
 * them with Now, so nothing has to tick. Expired voices stay in the map until the next Play sweeps
 * them out or Stop removes them.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>

NullAudioBackend::NullAudioBackend(std::function<double()> nowFunction) : now(std::move(nowFunction)) {}

double NullAudioBackend::Now() const {
    if (now) return now();
    const MainLoop* loop = MainLoop::Current();
    return loop ? loop->UnscaledTime() : 0;
}

AudioVoice NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, const AudioPlayParams& params) {
    if (!clip) return 0;
    history.push_back({clip->Name(), params});
    std::erase_if(voices, [&](const auto& entry) { return !IsPlaying(entry.first); });
    // A 3-second clip at pitch 1.5 counts as playing for 2 seconds.
    const double length = params.loop ? -1 : clip->Length() / std::max(params.pitch, MinimumPitch);
    // Incremented before use, so the first voice is 1 and 0 stays free to mean no voice.
    voices[++nextVoice] = {Now(), length, params.gain};
    return nextVoice;
}

void NullAudioBackend::Stop(AudioVoice voice) { voices.erase(voice); }

bool NullAudioBackend::IsPlaying(AudioVoice voice) const {
    const auto found = voices.find(voice);
    if (found == voices.end()) return false;
    const Voice& v = found->second;
    return v.length < 0 || Now() - v.start < v.length;
}

void NullAudioBackend::SetGain(AudioVoice voice, float gain) {
    if (auto found = voices.find(voice); found != voices.end()) found->second.gain = gain;
}

float NullAudioBackend::GainOf(AudioVoice voice) const {
    return IsPlaying(voice) ? voices.at(voice).gain : -1;
}
