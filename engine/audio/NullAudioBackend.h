#pragma once
// Plays nothing, but keeps time: a sound counts as playing for its clip's length (divided by
// its pitch) on the main loop's real clock, or until stopped; a looping one until stopped. It
// also keeps a list of what was asked to play, which tests of the game's sounds read.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

class NullAudioBackend final : public AudioBackend {
public:
    struct Played {
        std::string clip;
        AudioPlayParams params;
    };

    // `now` gives seconds; by default the current main loop's unscaled time (0 without a loop).
    explicit NullAudioBackend(std::function<double()> now = {});

    [[nodiscard]] bool HasDevice() const override { return false; }
    [[nodiscard]] AudioVoice Play(const std::shared_ptr<const AudioClip>& clip, const AudioPlayParams& params) override;
    void Stop(AudioVoice voice) override;
    [[nodiscard]] bool IsPlaying(AudioVoice voice) const override;
    void SetGain(AudioVoice voice, float gain) override;

    const std::vector<Played>& History() const { return history; }
    void ClearHistory() { history.clear(); }
    // The gain a playing voice has now; -1 when it is not playing.
    [[nodiscard]] float GainOf(AudioVoice voice) const;

private:
    struct Voice {
        double start;
        double length;  // < 0: loops until stopped
        float gain;
    };
    double Now() const;

    std::function<double()> now;
    std::unordered_map<AudioVoice, Voice> voices;
    std::vector<Played> history;
    AudioVoice nextVoice = 0;
};
