#pragma once
// One named sound of the audio manager, and a group of variants played at random. Everything
// but the sources comes from the audio data asset; the sources are made when the manager is.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"

struct Sound {
    std::string name;  // compared exactly, case included
    std::shared_ptr<const AudioClip> Clip;
    std::shared_ptr<AudioMixerGroup> group;
    float volume = 1;
    float pitch = 1;
    float SpatialBlend = 1;  // kept with the data; a flat game applies none
    bool loop = false;
    bool music = false;  // counts as music for "MusicOff", else as an effect for "SfxOff"
    bool playOnAwake = false;
    std::shared_ptr<AudioSource> source;
};

struct SoundGroup {
    std::string groupName;
    std::shared_ptr<AudioMixerGroup> group;
    std::vector<Sound> sounds;  // the variants
    std::shared_ptr<AudioSource> source;
};
