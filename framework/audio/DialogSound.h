#pragma once
// The named sounds that dialogs play ("POP", "OUT", "BUTTON", "TAP"), through the running audio
// manager; nothing plays when there is none (a test scene without sound data).
#include <string_view>

#include "framework/audio/AudioManager.h"

inline void PlayDialogSound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}
