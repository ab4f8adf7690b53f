// The lucky wheel: the screen offering the free spin and the paid one, spinning, landed with its
// prize shown, and after no answer with the weak-connection message; the home button ready,
// counting and (below its level) with its note; the free-rewards dialog with ready, waiting and
// locked cards. All against the test server.
#include "framework/dialogs/Popup_Message.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/Ui.h"
#include "luckywheel/FreeDailyRewardButton.h"
#include "luckywheel/FreeDailyRewardTimeBasedItemPresenter.h"
#include "luckywheel/LuckyWheelButton.h"
#include "luckywheel/Panel_LuckyWheel.h"
#include "luckywheel/Popup_FreeDailyReward.h"
#include "tests/gallery/Gallery.h"
#include "tests/luckywheel/LuckyWheelWorld.h"

namespace {

// The world of the case being drawn: it outlives the case's body, as the picture is taken after
// it, and goes before the case's driver.
LuckyWheelServer& FreshServer(SceneDriver& driver, LuckyWheelServerOptions options = {}) {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    auto world = std::make_shared<LuckyWheelServer>(driver, std::move(options));
    KeepForTheCase(world);
    return *world;
}

Panel_LuckyWheel& OpenWheel(SceneDriver& driver, LuckyWheelServer& world) {
    auto& screen = driver.OpenScreen<Panel_LuckyWheel>();
    world.Await(screen.Setup({}));
    driver.Step(1.0);
    return screen;
}

// The home screen's corners with the two buttons, as the home tab places them.
void HomeCorners(SceneDriver& driver) {
    Ui stage(driver.Stage());
    stage.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui right = stage.Child("RightButtons").Anchor(Ui::kTopRight).Size(150, 320).Offset(-24, -440).Column("m");
    LuckyWheelButton::Build(right);
    Ui left = stage.Child("LeftButtons").Anchor(Ui::kTopLeft).Size(150, 320).Offset(24, -440).Column("m");
    FreeDailyRewardButton::Build(left);
}

void OpenHub(SceneDriver& driver, LuckyWheelServer& world) {
    driver.OpenDialog<Popup_FreeDailyReward>().Setup();
    world.Settle(60);
    driver.Step(1.6);
}

}  // namespace

PEMTAR_GALLERY_CASE(Panel_LuckyWheel_Free) {
    auto& world = FreshServer(driver);
    OpenWheel(driver, world);
}

PEMTAR_GALLERY_CASE(Panel_LuckyWheel_Paid) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(3 * 3600 + 25 * 60);
    OpenWheel(driver, world);
}

PEMTAR_GALLERY_CASE(Panel_LuckyWheel_Spinning) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(3600);
    auto& screen = OpenWheel(driver, world);
    world.wheel.HoldSpins();
    world.TapIn(screen, "SpinButton");
    driver.Step(2.3);
}

PEMTAR_GALLERY_CASE(Panel_LuckyWheel_Landed) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(3600);
    auto& screen = OpenWheel(driver, world);
    world.TapIn(screen, "SpinButton");
    world.RunUntil([&] { return world.Up<Popup_Reward>() != nullptr; });
    driver.Step(3.0);  // the reveal opens on the prize
}

PEMTAR_GALLERY_CASE(Panel_LuckyWheel_WeakInternet) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(3600);
    auto& screen = OpenWheel(driver, world);
    world.wheel.HoldSpins();
    world.TapIn(screen, "SpinButton");
    world.RunUntil([&] { return world.Up<Popup_Message>() != nullptr; });
}

PEMTAR_GALLERY_CASE(LuckyWheelButton_Ready) {
    auto& world = FreshServer(driver);
    HomeCorners(driver);
    world.Settle(60);
}

PEMTAR_GALLERY_CASE(LuckyWheelButton_Counting) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(5 * 3600);
    HomeCorners(driver);
    world.Settle(60);
}

PEMTAR_GALLERY_CASE(LuckyWheelButton_Locked) {
    auto& world = FreshServer(driver, {.level = 3});
    Ui stage(driver.Stage());
    stage.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui right = stage.Child("RightButtons").Anchor(Ui::kTopRight).Size(150, 320).Offset(-24, -440).Column("m");
    auto& button = LuckyWheelButton::Build(right);
    world.Settle(60);
    button.OpenPanelLuckyWheel();
    world.Settle(20);
}

PEMTAR_GALLERY_CASE(Popup_FreeDailyReward_Ready) {
    auto& world = FreshServer(driver);
    world.nakama->DailyRewardNextTimeUnix = DateTime::UtcNow().ToUnixSeconds() + 2 * 3600 + 14 * 60;
    OpenHub(driver, world);
}

PEMTAR_GALLERY_CASE(Popup_FreeDailyReward_Waiting) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(7 * 3600);
    world.nakama->ADClaimedTimeUnix = LuckyWheelServer::kStartMs / 1000 - 600;
    world.ads.SetClaimedAt(world.me, LuckyWheelServer::kStartMs / 1000 - 600);
    world.nakama->DailyRewardNextTimeUnix = DateTime::UtcNow().ToUnixSeconds() + 9 * 3600 + 5 * 60;
    OpenHub(driver, world);
}

PEMTAR_GALLERY_CASE(Popup_FreeDailyReward_Locked) {
    auto& world = FreshServer(driver, {.level = 3});
    world.nakama->DailyRewardNextTimeUnix = DateTime::UtcNow().ToUnixSeconds() - 60;
    OpenHub(driver, world);
}
