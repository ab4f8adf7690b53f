#pragma once
// The audio data asset ("AudioManager"): the mixer's groups and exposed parameters, and every
// sound with its clip file and settings. Clip paths are relative to the asset folder.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "framework/audio/Sound.h"

struct AudioManagerData {
    struct Group {
        std::string name;
        std::string parent;  // "Master" or an earlier group
    };
    struct Exposed {
        std::string parameter;
        std::string group;
    };
    struct SoundEntry {
        std::string name;
        std::string clip;
        std::string group;
        float volume = 1;
        float pitch = 1;
        float SpatialBlend = 1;
        bool loop = false;
        bool music = false;
        bool playOnAwake = false;
    };
    struct SoundGroupEntry {
        std::string groupName;
        std::string group;
        std::vector<SoundEntry> sounds;
    };

    std::string mixerName = "GameMixer";
    std::vector<Group> groups;
    std::vector<Exposed> exposed;
    std::vector<SoundEntry> sounds;
    std::vector<SoundGroupEntry> rngSounds;

    // The mixer the data describes. A group whose parent is unknown hangs under the master.
    [[nodiscard]] std::shared_ptr<AudioMixer> BuildMixer() const;
    // The sounds with their clips loaded from `assetRoot` and routed to `mixer`'s groups. A clip
    // that does not load leaves its sound without a clip (it plays nothing), with a log line.
    [[nodiscard]] std::vector<Sound> BuildSounds(const std::filesystem::path& assetRoot, const AudioMixer& mixer) const;
    [[nodiscard]] std::vector<SoundGroup> BuildSoundGroups(const std::filesystem::path& assetRoot,
                                                           const AudioMixer& mixer) const;
};

void from_json(const nlohmann::json& j, AudioManagerData& data);
