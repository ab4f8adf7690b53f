/*
 * Turns the audio asset's JSON into plain entries, and those into the mixer, sounds and sound
 * groups used for playback. from_json fills the data first; BuildMixer comes next, because
 * BuildSounds and BuildSoundGroups look up their routing groups in the mixer they are given.
 * Absent optional keys take defaults and a clip that fails to load is only logged, while an absent
 * required key throws out of the parse.
 */
#include "framework/audio/AudioManagerData.h"

#include <algorithm>

#include "framework/core/GlobalLogger.h"

namespace {

// Clamped to what the engine accepts, so a hand-edited asset cannot set a wild value.
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float ClampPitch(float v) { return std::clamp(v, MinimumPitch, MaximumPitch); }

// A default stands in only for an absent key; a value of the wrong type, such as a volume written
// as text, throws. Numbers out of range are pulled in: a volume of 1.7 becomes 1 and -0.2 becomes
// 0.
AudioManagerData::SoundEntry ReadSound(const nlohmann::json& j) {
    AudioManagerData::SoundEntry s;
    s.name = j.value("name", std::string{});
    s.clip = j.value("clip", std::string{});
    s.group = j.value("group", std::string{});
    s.volume = Clamp01(j.value("volume", 1.0f));
    s.pitch = ClampPitch(j.value("pitch", 1.0f));
    s.SpatialBlend = Clamp01(j.value("SpatialBlend", 1.0f));
    s.loop = j.value("loop", false);
    s.music = j.value("music", false);
    s.playOnAwake = j.value("playOnAwake", false);
    return s;
}

Sound BuildSound(const AudioManagerData::SoundEntry& entry, const std::filesystem::path& assetRoot,
                 const AudioMixer& mixer) {
    Sound sound;
    sound.name = entry.name;
    sound.group = mixer.FindGroup(entry.group);
    sound.volume = entry.volume;
    sound.pitch = entry.pitch;
    sound.SpatialBlend = entry.SpatialBlend;
    sound.loop = entry.loop;
    sound.music = entry.music;
    sound.playOnAwake = entry.playOnAwake;
    // An entry that names no clip file is accepted silently; only a named file that fails to load
    // is logged.
    if (!entry.clip.empty()) {
        auto load = AudioClip::LoadWav((assetRoot / entry.clip).string());
        if (load.Ok()) {
            sound.Clip = load.clip;
        } else {
            GlobalLogger::LogError("Sound \"" + entry.name + "\": " + load.error);
        }
    }
    return sound;
}

}  // namespace

// Appends to the vectors without clearing them, so `data` has to start empty. at() marks what an
// asset must have: the mixer, a name for each group and both fields of each exposed parameter.
void from_json(const nlohmann::json& j, AudioManagerData& data) {
    const auto& mixer = j.at("mixer");
    data.mixerName = mixer.value("name", std::string("GameMixer"));
    for (const auto& g : mixer.value("groups", nlohmann::json::array())) {
        data.groups.push_back({g.at("name").get<std::string>(), g.value("parent", std::string("Master"))});
    }
    for (const auto& e : mixer.value("exposed", nlohmann::json::array())) {
        data.exposed.push_back({e.at("parameter").get<std::string>(), e.at("group").get<std::string>()});
    }
    for (const auto& s : j.value("sounds", nlohmann::json::array())) data.sounds.push_back(ReadSound(s));
    for (const auto& g : j.value("rngSounds", nlohmann::json::array())) {
        AudioManagerData::SoundGroupEntry group;
        group.groupName = g.value("groupName", std::string{});
        group.group = g.value("group", std::string{});
        for (const auto& s : g.value("sounds", nlohmann::json::array())) group.sounds.push_back(ReadSound(s));
        data.rngSounds.push_back(std::move(group));
    }
}

std::shared_ptr<AudioMixer> AudioManagerData::BuildMixer() const {
    auto mixer = std::make_shared<AudioMixer>(mixerName);
    // The parent is looked up among the groups added so far, so file order matters: for Boss under
    // Music, Music has to be listed first.
    for (const auto& g : groups) mixer->AddGroup(g.name, mixer->FindGroup(g.parent));
    for (const auto& e : exposed) {
        if (auto group = mixer->FindGroup(e.group)) {
            mixer->ExposeVolume(e.parameter, std::move(group));
        } else {
            GlobalLogger::LogError("Audio mixer: no group \"" + e.group + "\" for the parameter \"" + e.parameter + "\"");
        }
    }
    return mixer;
}

// Each entry yields one sound, in the asset's order and even when its clip failed, so positions in
// the result match the data.
std::vector<Sound> AudioManagerData::BuildSounds(const std::filesystem::path& assetRoot, const AudioMixer& mixer) const {
    std::vector<Sound> built;
    built.reserve(sounds.size());
    for (const auto& entry : sounds) built.push_back(BuildSound(entry, assetRoot, mixer));
    return built;
}

std::vector<SoundGroup> AudioManagerData::BuildSoundGroups(const std::filesystem::path& assetRoot,
                                                           const AudioMixer& mixer) const {
    std::vector<SoundGroup> built;
    for (const auto& entry : rngSounds) {
        SoundGroup group;
        group.groupName = entry.groupName;
        group.group = mixer.FindGroup(entry.group);
        // A variant is routed by its own entry's group name, independently of the group set on the
        // SoundGroup above.
        for (const auto& s : entry.sounds) group.sounds.push_back(BuildSound(s, assetRoot, mixer));
        built.push_back(std::move(group));
    }
    return built;
}
