/*
 * Turns decibel volumes into one linear gain by multiplying along the parent chain, so one silent
 * group silences everything below it.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

float DecibelsToGain(float decibels) {
    // Written as a negated test so that NaN also gives silence.
    if (!(decibels > -80.0f)) return 0;
    return std::pow(10.0f, decibels / 20.0f);
}

AudioMixerGroup::AudioMixerGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parentGroup)
    : name(std::move(groupName)), parent(std::move(parentGroup)) {}

float AudioMixerGroup::Gain() const {
    float gain = 1;
    for (const AudioMixerGroup* group = this; group; group = group->parent.get())
        gain *= DecibelsToGain(group->volumeDecibels);
    return gain;
}
