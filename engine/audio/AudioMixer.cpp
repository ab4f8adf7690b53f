/*
 * Holds the mixer's groups and the named volume parameters exposed on them. Exposing, setting or
 * clearing a parameter goes through one step that writes the group's volume and then refreshes the
 * sources. Only the default is stored with a parameter; reading one asks its group.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/Console.h"
#include "engine/audio/AudioSource.h"

AudioMixer::AudioMixer(std::string mixerName) : name(std::move(mixerName)) {
    groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parent) {
    // A null parent puts the new group under Master().
    auto group = std::make_shared<AudioMixerGroup>(std::move(groupName), parent ? std::move(parent) : Master());
    groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view groupName) const {
    // Groups are searched in the order they were added, so the earliest of several with the same
    // name wins.
    for (const auto& group : groups)
        if (group->Name() == groupName) return group;
    return nullptr;
}

void AudioMixer::ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group, float defaultDecibels) {
    // The group must not be null, since Apply dereferences it. Whatever volume it had is
    // overwritten by the default.
    exposed.push_back({std::move(parameter), std::move(group), defaultDecibels});
    Apply(exposed.back(), defaultDecibels);
}

// The result points into the exposed list, so use it before another ExposeVolume can move the
// entries.
const AudioMixer::Exposed* AudioMixer::Find(std::string_view parameter) const {
    for (const auto& entry : exposed)
        if (entry.name == parameter) return &entry;
    Console::Warning("AudioMixer " + name + ": no exposed parameter \"" + std::string(parameter) + "\"");
    return nullptr;
}

void AudioMixer::Apply(const Exposed& entry, float value) {
    entry.group->SetVolumeDecibels(value);
    // Sounds that are playing now follow the change at once, as fades expect.
    AudioSource::RefreshAll();
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    const Exposed* entry = Find(parameter);
    if (!entry) return false;
    if (!std::isfinite(value)) {
        Console::Warning("AudioMixer " + name + ": refused a non-finite value for \"" + std::string(parameter) + "\"");
        return false;
    }
    Apply(*entry, value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const Exposed* entry = Find(parameter);
    if (!entry) return false;
    // Two parameters exposed on one group therefore read the same volume. An unknown name leaves
    // the caller's value untouched.
    value = entry->group->VolumeDecibels();
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const Exposed* entry = Find(parameter);
    if (!entry) return false;
    Apply(*entry, entry->defaultValue);
    return true;
}
