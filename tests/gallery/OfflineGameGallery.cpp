// A game on the phone in progress, the settings from a game and from the main screen, the main
// screen's game buttons and the tutorial pages.
#include "board/Panel_OfflineGame.h"
#include "board/PemtarPresenter.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "home/Panel_Main.h"
#include "framework/tutorials/Popup_NewUserTutorial.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "framework/core/ServiceLocator.h"
#include "tests/gallery/Gallery.h"

namespace {

// Starts a game and plays `lines` lines: the player taps the first free line, the bots pick by
// themselves (on a quick clock, so the case does not wait a second per bot line).
Panel_OfflineGame& PlayGame(SceneDriver& driver, GamePlatform platform, int players, int lines) {
    driver.RegisterAssetServices();
    Random::Shared().Seed(7);
    auto& screen = driver.OpenScreen<Panel_OfflineGame>();
    auto assets = AssetLoader().GetPemtarPresenterConfigScriptableObject<PemtarPresenterConfigScriptableObject>(8);
    screen.Setup(assets.asset, platform, players);
    driver.Loop().SetMaximumDeltaTime(0.25);
    driver.Loop().SetTimeScale(12);
    auto drawn = [&screen] { return 144 - static_cast<int>(screen.gameModel->Controller().GetNotConnectedLines().size()); };
    for (int frame = 0; frame < 4000 && drawn() < lines; ++frame) {
        auto* board = screen.pemtarPresenter.Get();
        if (board && board->waitSelectAction) {
            const auto free = screen.gameModel->Controller().GetNotConnectedLines();
            const auto& line = free[static_cast<size_t>(Random::Shared().Range(0, static_cast<int>(free.size())))];
            const Vector3 a = board->DotPosition(line.x, line.y);
            const Vector3 b = line.horizontal ? board->DotPosition(line.x + 1, line.y) : board->DotPosition(line.x, line.y + 1);
            driver.TapWorld((a + b) * 0.5f);
        } else {
            driver.Frames(1);
        }
    }
    driver.Loop().SetTimeScale(1);
    return screen;
}

}  // namespace

PEMTAR_GALLERY_CASE(Panel_OfflineGame_AgainstABot) { PlayGame(driver, GamePlatform::OfflineBot, 2, 60); }

PEMTAR_GALLERY_CASE(Panel_OfflineGame_FourBotsAndThePlayer) { PlayGame(driver, GamePlatform::OfflineBot, 4, 90); }

PEMTAR_GALLERY_CASE(Popup_Setting_InGame) {
    PlayGame(driver, GamePlatform::OfflineLocal, 2, 20).OnSettingButtonClicked();
}

PEMTAR_GALLERY_CASE(Popup_Setting_MainScreen) {
    driver.OpenScreen<Panel_Main>();
    driver.Tap("SettingButton");
}

PEMTAR_GALLERY_CASE(Panel_Main_Offline) {
    auto& main = driver.OpenScreen<Panel_Main>();
    FireAndForget(main.SetupOffline());
    driver.Step(3);  // the home tab's entrance has played to its end
}

// Halfway through the home tab's entrance: the cards' texts narrow with them, never wrap out.
PEMTAR_GALLERY_CASE(Panel_Main_Offline_Entrance) {
    auto& main = driver.OpenScreen<Panel_Main>();
    FireAndForget(main.SetupOffline());
}

PEMTAR_GALLERY_CASE(Popup_NewUserTutorial) { driver.OpenDialog<Popup_NewUserTutorial>().Setup(); }

PEMTAR_GALLERY_CASE(Popup_Tutorial_VoiceChat) {
    driver.OpenDialog<Popup_Tutorial>().Setup(CascadeTutorial::VoiceChat);
    driver.Step(1.5);  // the whole fly-in
}

PEMTAR_GALLERY_CASE(Popup_Tutorial_CashReward) {
    driver.OpenDialog<Popup_Tutorial>().Setup(CascadeTutorial::CashReward);
    driver.Step(1.5);
}

PEMTAR_GALLERY_CASE(Popup_TutorialHint) {
    driver.OpenDialog<Popup_TutorialHint>().Setup();
    driver.Step(1);
}
