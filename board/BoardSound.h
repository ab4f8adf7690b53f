#pragma once
// The board's sounds go through the running audio manager; with none (tests, tools) nothing plays.
#include <string_view>

#include "framework/audio/AudioManager.h"

namespace BoardSound {
inline void Play(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}
inline void Stop(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Stop(name);
}
}  // namespace BoardSound
