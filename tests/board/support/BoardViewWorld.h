/*
 * Runs the board view without a window, on a clock that moves only as frames are run. The
 * constructor fills a temporary asset folder, opens a catalogue over it and loads the cosmetic
 * data and the 8x8 configuration. Build then creates the cosmetics and the board from them, and a
 * test moves time on with Step or Frame and inspects the scene through All. Sounds are separate:
 * EnableSounds has to be called before Played can count anything. The loop, scene and tween system
 * are shared by all of these.
 */
#pragma once
// The board view on the headless engine with a virtual clock: the game's own board templates,
// cosmetic data and board-size asset, over stand-in pictures (a 4 x 4 picture per key) in a
// throw-away asset folder, so the tests run whatever art has landed.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/AvatarData.h"
#include "board/BoardTemplates.h"
#include "board/GameCosmeticManager.h"
#include "board/PemtarPresenter.h"
#include "engine/Console.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/world/Camera.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/AudioManager.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "tests/framework/TestAssets.h"

class BoardViewWorld {
public:
    // One frame lasts 1/120 s, about 8.3 ms, which bounds how far Step can run past the time asked
    // for. Build applies the rate, so it does not hold before that.
    static constexpr int kFramesPerSecond = 120;

    BoardViewWorld() {
        const auto data = AssetCatalogue::DefaultRoot() / "data";
        // Only the .json files directly in the data folder are copied; the iterator does not go
        // down into subfolders.
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            if (entry.path().extension() == ".json") {
                std::filesystem::copy_file(entry.path(), folder.root / "data" / entry.path().filename());
            }
        }
        for (const auto& key : SpriteKeys()) folder.AddSprite(key);
        catalogue = std::make_unique<AssetCatalogue>(folder.root);
        RegisterBoardTemplates(*catalogue);
        auto& cameraObject = scene.CreateObject("Main Camera");
        camera = &cameraObject.AddComponent<Camera>();
        auto cosmeticData = catalogue->LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject")
                                .WaitForCompletion();
        loader = std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), cosmeticData);
        config = catalogue->LoadDataAsync<PemtarPresenterConfigScriptableObject>("PemtarPresenterConfigScriptableObject_8x8")
                     .WaitForCompletion();
    }

    // The board's sounds through the audio manager, played on a backend that records them.
    void EnableSounds() {
        // The folder is made only here, so tests without sound copy no audio. A sound the board
        // plays beyond these four needs its name added to the list.
        std::filesystem::create_directories(folder.root / "sounds");
        for (const char* name : {"MATCH-INVALID-LINE", "MATCH-CAPTURE-BOX", "BOMB-SEND", "MATCH-TIMER-TICTIC"}) {
            const std::string file = std::string(name) + ".wav";
            std::filesystem::copy_file(AssetCatalogue::DefaultRoot() / "sounds" / file, folder.root / "sounds" / file);
        }
        // The recording backend is installed before the manager is created, so that the manager
        // finds it in place.
        audioInstallation = std::make_unique<AudioBackendInstallation>(audio, &loop);
        AudioManager::Create(*catalogue);
        loop.RunFrame();
    }
    // How often a sound of that name was played.
    [[nodiscard]] int Played(const std::string& name) const {
        // Counts over the whole history by part of the clip's name, so a test interested in one
        // step has to compare the counts before and after it.
        int count = 0;
        for (const auto& played : audio.History()) count += played.clip.find(name) != std::string::npos ? 1 : 0;
        return count;
    }

    // Every picture key the cosmetic data and the board templates name.
    static std::vector<std::string> SpriteKeys() {
        // Four colours with five pictures each make 20 keys, and the 14 single ones below bring
        // the list to 34. A new picture in the templates or the cosmetic data belongs here too, or
        // the folder will have no file for it.
        std::vector<std::string> keys;
        for (const char* colour : {"Red", "Blue", "Green", "Yellow"}) {
            for (const char* kind : {"Line_Default_Horizontal_", "Line_Default_Vertical_", "Badge_Default_"}) {
                keys.push_back(std::string("Cosmetics/") + kind + colour);
            }
            keys.push_back(std::string("Board/Box_") + colour);
            keys.push_back(std::string("Board/Arrow_") + colour);
        }
        for (const char* key : {"Cosmetics/Board_Default_Background", "Cosmetics/Board_Default_Board",
                                "Cosmetics/Board_Default_Dot", "Cosmetics/Avatar_Default", "Cosmetics/Frame_Default",
                                "Board/Line_Gray_Horizontal", "Board/Line_Gray_Vertical",
                                "Board/Line_Shine_Horizontal", "Board/Line_Shine_Vertical", "Board/Hint_Glow",
                                "Board/Tracer_Head", "Board/Tracer_Smoke", "Board/Tracer_Spark", "Board/Win_Confetti"}) {
            keys.emplace_back(key);
        }
        return keys;
    }

    static std::map<PlayerID, AvatarData> Seats(int players) {
        std::map<PlayerID, AvatarData> seats;
        // Seats are numbered from 1, so two players give seats 1 and 2, each with an empty
        // profile.
        for (int p = 1; p <= players; ++p) seats[static_cast<PlayerID>(p)] = AvatarData({}, static_cast<PlayerID>(p), 0, 3);
        return seats;
    }

    // The board template, set up for `players` seats as seen by `self`.
    PemtarPresenter& Build(int players, PlayerID self = PlayerID::Player_One,
                           std::map<PlayerID, AvatarData> seats = {}) {
        // An empty map means default seats; a caller that passes its own should make it match
        // `players`, which is handed on separately.
        if (seats.empty()) seats = Seats(players);
        cosmetics = std::make_shared<GameCosmeticManager>(loader);
        auto setup = cosmetics->Setup(std::move(seats), players);
        // Nothing here waits for the task, so the board's set-up below relies on the cosmetics
        // being complete already.
        EXPECT_TRUE(setup.IsCompletedSuccessfully()) << "the cosmetics load before the call returns";
        GameObject* object = catalogue->Instantiate(BoardTemplateKeys::Board);
        board = object->GetComponent<PemtarPresenter>();
        // Runs after the template exists and before Setup, so that changed fields are in place
        // when the board is set up from them.
        Configure(*board);
        board->Setup(config, players, cosmetics, self);
        // Comes last so that this rate stands even if set-up has chosen another.
        loop.SetTargetFrameRate(kFramesPerSecond);
        return *board;
    }
    // Changes to the editor-set fields before set-up.
    std::function<void(PemtarPresenter&)> Configure = [](PemtarPresenter&) {};

    // Runs frames until `seconds` more of game time have passed.
    void Step(double seconds) {
        // Adding up frames of 1/120 s can end a hair below the target. Without the small allowance
        // Step(0.5) could then run 61 frames instead of 60.
        const double until = loop.Time() + seconds - 1e-9;
        while (loop.Time() < until) loop.RunFrame();
    }
    void Frame() { loop.RunFrame(); }

    template <typename T>
    std::vector<T*> All() const {
        std::vector<T*> found;
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            // The true takes in inactive objects as well, so pooled or hidden parts are counted;
            // those already marked for destruction are left out.
            for (auto* c : scene.GetRoot(i)->GetComponentsInChildren<T>(true)) {
                if (!c->GetGameObject().IsDestroying()) found.push_back(c);
            }
        }
        return found;
    }

    ConsoleCapture console;
    TestAssetFolder folder;
    NullAudioBackend audio;
    // The scene, the tweens and the sound installation are given this loop, so it is declared
    // before them: it is built first and destroyed after they are gone.
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    TweenSystem tweens{loop, 3200};
    std::unique_ptr<AssetCatalogue> catalogue;
    std::unique_ptr<AudioBackendInstallation> audioInstallation;
    Camera* camera = nullptr;
    std::shared_ptr<CosmeticLoader> loader;
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> config;
    std::shared_ptr<GameCosmeticManager> cosmetics;
    PemtarPresenter* board = nullptr;
};
