#pragma once
// A mixer asset: a tree of groups under "Master" and the float parameters it exposes by name.
// An exposed parameter drives one group's volume in decibels. Values are kept as set (a fade
// that steps past -80 dB reads back what it wrote); the gain is silent at -80 dB and below.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

class AudioMixer {
public:
    explicit AudioMixer(std::string name);

    const std::string& Name() const { return name; }
    const std::shared_ptr<AudioMixerGroup>& Master() const { return groups.front(); }
    // A new group under `parent` (the master when null).
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    [[nodiscard]] std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view groupName) const;

    // Exposes `group`'s volume as `parameter`, starting at (and cleared back to) defaultDecibels.
    void ExposeVolume(std::string parameter, std::shared_ptr<AudioMixerGroup> group, float defaultDecibels = 0);

    // False, with a log line, for a name the mixer does not expose or a value that is not finite.
    bool SetFloat(std::string_view parameter, float value);
    [[nodiscard]] bool GetFloat(std::string_view parameter, float& value) const;
    bool ClearFloat(std::string_view parameter);

private:
    struct Exposed {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
        float defaultValue;
    };
    const Exposed* Find(std::string_view parameter) const;  // null, with a log line, when not exposed
    void Apply(const Exposed& exposed, float value);

    std::string name;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
    std::vector<Exposed> exposed;
};
