/*
 * Joins a scene to the fixture catalogue and lets a test set the wallet before it opens a picker.
 */
#pragma once
// The client's scene with the pickers' fixture catalogue (PickerFixture.h).
#include <memory>

#include "engine/Console.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/match/result/PickerFixture.h"

struct PickerWorld {
    PickerWorld() { nakama = FillPickerCatalogue(driver); }
    // Takes back the finder that FillPickerCatalogue installed, so it does not stay in place after
    // this world is gone.
    ~PickerWorld() { IGameServer::InstallFinder(nullptr); }

    static std::shared_ptr<StoreItem> Priced(const std::string& name, CurrencyType type, int32_t amount) {
        return picker_fixture::Priced(name, type, amount);
    }
    void SetWallet(int32_t coins, int32_t gems) {
        nakama->Wallet->Coins = coins;
        nakama->Wallet->Gems = gems;
    }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    ConsoleCapture console;
    std::shared_ptr<NakamaManager> nakama;
};
