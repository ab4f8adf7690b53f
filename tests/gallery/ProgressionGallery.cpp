// The progression path dialog against the test server, with a chest waiting and with none; the
// home button with a chest waiting (after the path it opened by itself was closed), on the main
// screen. The main screen's other cases show it plain.
#include <memory>

#include "progression/Popup_Progression.h"
#include "progression/ProgressionManager.h"
#include "tests/gallery/Gallery.h"
#include "tests/home/MainScreenWorld.h"
#include "tests/progression/ProgressionWorld.h"

namespace {

// The path dialog over the login screen's scene, its scroll come to rest.
void ShowPath(SceneDriver& driver, int level, const std::vector<std::pair<std::string, bool>>& stored) {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    ProgressionServer world(driver, level);
    world.Store(stored);
    world.Login();
    auto& dialog = driver.OpenDialog<Popup_Progression>();
    dialog.Setup();
    driver.Step(Popup_Progression::kScrollSeconds + 0.2);
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_Progression_ChestWaiting) {
    ShowPath(driver, 12, {{"progression_2", true}, {"progression_4", true}});
}

PEMTAR_GALLERY_CASE(Popup_Progression_NothingWaiting) {
    ShowPath(driver, 20, {{"progression_2", true}, {"progression_4", true}, {"progression_7", true},
                          {"progression_10", true}, {"progression_13", true}, {"progression_16", true},
                          {"progression_19", true}});
}

PEMTAR_GALLERY_CASE(MainScreen_ProgressionReady) {
    static std::unique_ptr<MainScreenWorld> world;
    world.reset();
    world = std::make_unique<MainScreenWorld>(driver);
    auto config = driver.Catalogue().LoadDataAsync<GameConfig>("GameConfig").WaitForCompletion();
    ServiceLocator::Register(std::make_shared<ProgressionManager>(config->progressions));
    PlayerProgressionState record;
    record.PlayerProgressionRewardItems.emplace();
    record.PlayerProgressionRewardItems->Set("progression_2", {"progression_2", true, 0});
    record.PlayerProgressionRewardItems->Set("progression_4", {"progression_4", false, 0});
    world->nakama->playerProgressionState = record;
    world->Open(PemtarClientState::Online);
    // The path opened by itself a second in; closed, the button keeps its ready face.
    if (auto* dialog = driver.Coordinator().currentPopup()) dialog->Close();
    driver.Step(0.6);
}
