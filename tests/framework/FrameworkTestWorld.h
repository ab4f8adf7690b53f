#pragma once
// What the framework's tests stand on: a data folder of their own (so stored settings start
// empty), a main loop on a virtual clock with a scene, the game's asset catalogue and a null
// audio backend that records what was played.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/MainLoop.h"
#include "engine/Scene.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"

class TempDataFolder {
public:
    TempDataFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("pemtar-fw-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                std::to_string(::getpid()));  // builds of other checkouts run the same tests at once
        std::filesystem::remove_all(path);
        DataFolder::SetOverride(path);
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
    }
    ~TempDataFolder() {
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
        DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    std::filesystem::path path;
};

struct FrameworkTestWorld {
    TempDataFolder data;
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    NullAudioBackend audio;
    AudioBackendInstallation audioInstallation{audio, &loop};

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }
};
