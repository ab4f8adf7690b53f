/*
 * Plays named sounds and random picks from sound groups through one mixer, and keeps the music and
 * effects switches. Create loads the data asset and fills the fields; OnCreated then claims the
 * single instance and gives each sound a source, and OnStart prepares the groups and applies the
 * stored switches. Lookups go from a name through a dictionary to an index in the sound lists, so
 * those lists must not be reordered afterwards. The switches and the fades act on mixer
 * parameters, not on single sources.
 */
#include "framework/audio/AudioManager.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/StoredJson.h"

namespace {

// Set by the first manager's OnCreated and cleared by that manager's OnDestroyed; null in between
// runs of a manager.
AudioManager* instance = nullptr;

void CopyToSource(const Sound& sound, AudioSource& source, std::shared_ptr<AudioMixerGroup> group) {
    source.outputAudioMixerGroup = std::move(group);
    source.playOnAwake = sound.playOnAwake;
    source.loop = sound.loop;
    source.clip = sound.Clip;
    source.volume = sound.volume;
    source.pitch = sound.pitch;
}

// Lowers GameSound by one decibel a frame, so the length of the fade depends on the frame rate.
// The level is read back from the mixer each time, and the manager is tested again after each wait
// because it may be destroyed meanwhile.
Task<void> FadeOutRoutine(WeakRef<AudioManager> self) {
    float working = 0;
    while (working > AudioManager::OffDecibels) {
        if (!self || !self->audioMixer) co_return;
        if (!self->audioMixer->GetFloat("GameSound", working)) co_return;
        self->audioMixer->SetFloat("GameSound", working - 1);
        co_await EndOfFrame();
    }
}

// Raises GameSound by one decibel a frame. The loop tests the level read before the step: from -3
// it writes -2, -1 and 0, then stops because the last value read was -1.
Task<void> FadeInRoutine(WeakRef<AudioManager> self) {
    if (!self || !self->audioMixer) co_return;
    float working = 0;
    if (!self->audioMixer->GetFloat("GameSound", working)) co_return;
    do {
        if (!self || !self->audioMixer) co_return;
        if (!self->audioMixer->GetFloat("GameSound", working)) co_return;
        self->audioMixer->SetFloat("GameSound", working + 1);
        co_await EndOfFrame();
    } while (working < -1);
}

}  // namespace

AudioManager* AudioManager::Instance() { return instance; }

AudioManager* AudioManager::Create(AssetCatalogue& catalogue) {
    auto handle = catalogue.LoadDataAsync<AudioManagerData>("AudioManager");
    const auto data = handle.WaitForCompletion();
    // The handle can go back already, since data is a shared pointer that keeps the asset alive
    // for the building below.
    handle.Release();
    if (!data) {
        GlobalLogger::LogError("AudioManager: the audio data asset did not load; no sounds this run");
        return nullptr;
    }
    auto& scene = Scene::Require();
    auto batch = scene.DeferCreation();  // the fields are set before OnCreated runs
    auto& object = scene.CreateObject("AudioManager");
    object.SetSurvivesSceneReset(true);
    auto& manager = object.AddComponent<AudioManager>();
    // The mixer comes first because the sounds and groups are built against it.
    manager.audioMixer = data->BuildMixer();
    manager.sounds = data->BuildSounds(catalogue.Root(), *manager.audioMixer);
    manager.rngSounds = data->BuildSoundGroups(catalogue.Root(), *manager.audioMixer);
    return &manager;
}

// Creates the manager on demand. The sound and its clip are checked here because Play ignores an
// unknown name silently, while this caller needs a result and a log line.
bool AudioManager::PlayNamedSound(std::string_view name, AssetCatalogue& catalogue) {
    auto* audio = Instance() ? Instance() : Create(catalogue);
    if (!audio) return false;
    const Sound* sound = audio->FindSound(name);
    if (!sound || !sound->Clip) {
        GlobalLogger::LogError("AudioManager: no sound \"" + std::string(name) + "\" to play");
        return false;
    }
    audio->Play(name);
    GlobalLogger::Log("AudioManager: played \"" + std::string(name) + "\"");
    return true;
}

void AudioManager::OnCreated() {
    if (instance != nullptr) {
        // One manager for the run: a second one (a scene that brings its own) goes away unused.
        Destroy(&GetGameObject());
        return;
    }
    instance = this;
    isInstance = true;
    GetGameObject().SetSurvivesSceneReset(true);
    // The dictionary stores indexes into sounds. With duplicate names emplace keeps the first, so
    // a later one gets a source but cannot be found by name.
    for (size_t i = 0; i < sounds.size(); ++i) {
        auto& sound = sounds[i];
        soundDictionary.emplace(sound.name, i);
        sound.source = std::make_shared<AudioSource>();
        CopyToSource(sound, *sound.source, sound.group);
        if (sound.playOnAwake) sound.source->Play();
    }
}

// A rejected second manager stops here. Groups become playable only after this step, and each has
// one source that PlayFromSoundGroup loads with a variant.
void AudioManager::OnStart() {
    if (!isInstance) return;
    for (size_t i = 0; i < rngSounds.size(); ++i) {
        auto& group = rngSounds[i];
        rngSoundGroupDictionary.emplace(group.groupName, i);
        group.source = std::make_shared<AudioSource>();
        group.source->outputAudioMixerGroup = group.group;
    }
    LoadSetting();
}

void AudioManager::OnDestroyed() {
    // A rejected duplicate must not clear the pointer to the manager still in use.
    if (isInstance && instance == this) instance = nullptr;
}

void AudioManager::LoadSetting() {
    auto& store = StoredSettings::Shared();
    const auto parsed =
        store.HasKey(dataKey) ? detail::ParseStoredJson(dataKey, store.GetString(dataKey)) : std::nullopt;
    if (!parsed || !parsed->is_object()) {
        setting = AudioSetting{true, true};  // nothing (readable) stored: both on, the mixer left alone
        return;
    }
    setting.Music = detail::ReadMemberIgnoreCase(*parsed, "Music", false);
    setting.SFX = detail::ReadMemberIgnoreCase(*parsed, "SFX", false);
    // Only a switched-off channel is written; one that is on keeps the level the mixer already
    // has.
    if (!setting.Music) SetVolume("Music", OffDecibels);
    if (!setting.SFX) SetVolume("SFX", OffDecibels);
}

Sound* AudioManager::FindSound(std::string_view name) {
    const auto it = soundDictionary.find(std::string(name));
    return it == soundDictionary.end() ? nullptr : &sounds[it->second];
}

const Sound* AudioManager::FindSound(std::string_view name) const {
    const auto it = soundDictionary.find(std::string(name));
    return it == soundDictionary.end() ? nullptr : &sounds[it->second];
}

void AudioManager::Play(std::string_view name) {
    if (name.empty()) return;
    Sound* sound = FindSound(name);
    if (!sound || !sound->source) return;  // a name the data lacks plays nothing
    auto& store = StoredSettings::Shared();
    // These two stored integers are separate from the AudioSetting that Toggle saves. Only the
    // exact value 1 silences the sound.
    if (sound->music && store.GetInt("MusicOff") == 1) return;
    if (!sound->music && store.GetInt("SfxOff") == 1) return;
    sound->source->Play();  // one source per sound: playing again restarts it
}

// An unknown group and an empty one are handled alike, so the draw below has at least one variant.
// Three variants give the bounds 0 and 3 for indexes 0 to 2. The group's single source takes over
// the chosen variant's clip and settings, replacing the previous variant.
void AudioManager::PlayFromSoundGroup(std::string_view groupName) {
    const auto it = rngSoundGroupDictionary.find(std::string(groupName));
    if (it == rngSoundGroupDictionary.end() || rngSounds[it->second].sounds.empty()) {
        GlobalLogger::LogWarning("AudioManager.PlayFromSoundGroup: no sound group \"" + std::string(groupName) + "\"");
        return;
    }
    auto& group = rngSounds[it->second];
    const auto& variant = group.sounds[static_cast<size_t>(
        Random::Shared().Range(0, static_cast<int>(group.sounds.size())))];
    CopyToSource(variant, *group.source, variant.group);
    group.source->Play();
}

bool AudioManager::IsSoundPlaying(std::string_view name) const {
    const Sound* sound = FindSound(name);
    if (!sound || !sound->source) {
        GlobalLogger::LogWarning("AudioManager.IsSoundPlaying: no sound \"" + std::string(name) + "\"");
        return false;
    }
    return sound->source->IsPlaying();
}

void AudioManager::Stop(std::string_view name) {
    Sound* sound = FindSound(name);
    if (!sound || !sound->source) {
        GlobalLogger::LogWarning("AudioManager.Stop: no sound \"" + std::string(name) + "\"");
        return;
    }
    sound->source->Stop();
}

bool AudioManager::OnOffMusic(bool forceOff) { return Toggle(&AudioSetting::Music, "Music", forceOff); }

bool AudioManager::OnOffSFX(bool forceOff) { return Toggle(&AudioSetting::SFX, "SFX", forceOff); }

// Flips one switch, or forces it off however it stood, and returns the new state. The member
// pointer selects the Music or SFX field.
bool AudioManager::Toggle(bool AudioSetting::*field, std::string_view parameter, bool forceOff) {
    bool& on = setting.*field;
    if (forceOff) {
        on = false;
        SetVolume(parameter, OffDecibels);
    } else {
        // The volume is chosen from the old state, so this must come before the flip: a switch
        // that is on sends OffDecibels and then becomes false.
        SetVolume(parameter, on ? OffDecibels : OnDecibels);
        on = !on;
    }
    // Left to the next save of the stored settings, as the switches always were.
    StoredSettings::Shared().SetString(dataKey, nlohmann::json(setting).dump());
    return on;
}

void AudioManager::SetVolume(std::string_view parameter, float decibels) {
    if (audioMixer) audioMixer->SetFloat(parameter, decibels);
}

// Gives 0 when there is no mixer or the parameter cannot be read.
float AudioManager::GetVolume(std::string_view parameter) const {
    float value = 0;
    if (audioMixer && !audioMixer->GetFloat(parameter, value)) value = 0;
    return value;
}

// Starts a fade only when the level is above OffDecibels. The task gets a weak reference, so it
// does not keep the manager alive.
void AudioManager::FadeOutSounds() {
    if (GetVolume("GameSound") > OffDecibels) FireAndForget(StartTask([this] { return FadeOutRoutine(WeakRef(this)); }));
}

void AudioManager::FadeInSounds() {
    // Levels from -1 upwards count as already faded in. The 0 that GetVolume gives without a mixer
    // therefore starts nothing.
    if (GetVolume("GameSound") < -1) FireAndForget(StartTask([this] { return FadeInRoutine(WeakRef(this)); }));
}
