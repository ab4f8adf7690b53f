#pragma once
// The game's audio manager over a null backend that records what was played, for board tests
// that listen for their sounds. Create it after the BoardViewWorld whose loop it runs on.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/MainLoop.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "framework/audio/AudioManager.h"

class BoardAudio {
public:
    // `sounds` is a catalogue over the game's own assets (its sounds and audio data).
    BoardAudio(AssetCatalogue& sounds, MainLoop& loop) : installation(backend, &loop) {
        manager = AudioManager::Create(sounds);
        EXPECT_NE(manager, nullptr) << "the game's audio data loads";
    }
    // How many times a clip whose file name holds `fragment` started.
    [[nodiscard]] int Plays(std::string_view fragment) const {
        int count = 0;
        for (const auto& played : backend.History()) count += played.clip.find(fragment) != std::string::npos;
        return count;
    }
    [[nodiscard]] bool IsPlaying(std::string_view name) const { return manager && manager->IsSoundPlaying(name); }

    NullAudioBackend backend;
    AudioBackendInstallation installation;
    AudioManager* manager = nullptr;
};
