#pragma once
// Plays the game's sounds by name and keeps the player's music and effects switches, which act on
// the mixer's "Music" and "SFX" volumes (0 dB on, -80 dB off) and are stored as "AUDIO-SETTING".
// One instance lives for the whole run; every screen reaches it through Instance().
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioMixer.h"
#include "framework/audio/AudioManagerData.h"
#include "framework/audio/AudioSetting.h"
#include "framework/audio/Sound.h"

class AssetCatalogue;

class AudioManager final : public Component {
public:
    static constexpr std::string_view dataKey = "AUDIO-SETTING";
    static constexpr float OnDecibels = 0;
    static constexpr float OffDecibels = -80;

    // The running manager, or null before the first one is created and after it is gone.
    [[nodiscard]] static AudioManager* Instance();

    // Builds the manager's object (a root that survives scene resets) from the audio data asset
    // "AudioManager" of `catalogue`. Null, with a log line, when the asset does not load.
    static AudioManager* Create(AssetCatalogue& catalogue);

    // Plays one named sound through the running manager, creating it first when there is none:
    // for a start-up check that the sounds reach the audio device. False, with a log line, when
    // no manager can be made or no sound of that name has a clip.
    static bool PlayNamedSound(std::string_view name, AssetCatalogue& catalogue);

    // Editor-set fields; set before the component is created (the builder does it in a batch).
    std::vector<Sound> sounds;
    std::vector<SoundGroup> rngSounds;
    std::shared_ptr<AudioMixer> audioMixer;

    void Play(std::string_view name);
    void PlayFromSoundGroup(std::string_view groupName);
    // A name that no sound carries is logged and answers false / does nothing.
    [[nodiscard]] bool IsSoundPlaying(std::string_view name) const;
    void Stop(std::string_view name);

    // Turns the switch off (forceOff) or flips it; stores the setting; returns the new state.
    bool OnOffMusic(bool forceOff);
    bool OnOffSFX(bool forceOff);
    // (music on, effects on)
    [[nodiscard]] std::pair<bool, bool> GetAudioStates() const { return {setting.Music, setting.SFX}; }
    [[nodiscard]] const AudioSetting& GetSetting() const { return setting; }

    // Step the "GameSound" volume down to silence, or back up to 0 dB, by 1 dB a frame.
    void FadeOutSounds();
    void FadeInSounds();

    AudioSetting setting;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] Sound* FindSound(std::string_view name);
    [[nodiscard]] const Sound* FindSound(std::string_view name) const;
    bool Toggle(bool AudioSetting::*field, std::string_view parameter, bool forceOff);
    void SetVolume(std::string_view parameter, float decibels);
    [[nodiscard]] float GetVolume(std::string_view parameter) const;
    void LoadSetting();

    std::unordered_map<std::string, size_t> soundDictionary;           // name -> index in sounds
    std::unordered_map<std::string, size_t> rngSoundGroupDictionary;  // group name -> index in rngSounds
    bool isInstance = false;
};
