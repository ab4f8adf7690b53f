#pragma once
// One group of a mixer: a volume in decibels on top of its parent's. Sources keep a shared
// handle to their group, so a group (and its parents) outlives the mixer asset if it must.
#include <memory>
#include <string>

// 0 dB is unity; -80 dB and below are silence, as the game's off switch expects.
[[nodiscard]] float DecibelsToGain(float decibels);

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& Name() const { return name; }
    const AudioMixerGroup* Parent() const { return parent.get(); }
    float VolumeDecibels() const { return volumeDecibels; }
    void SetVolumeDecibels(float decibels) { volumeDecibels = decibels; }
    // The linear gain through this group and every parent.
    [[nodiscard]] float Gain() const;

private:
    std::string name;
    std::shared_ptr<AudioMixerGroup> parent;
    float volumeDecibels = 0;
};
