// The rewarded ads: the desktop's placeholder ad mid-countdown and at its end, the free-gem
// dialog eligible and waiting in its gem and daily-coin modes, and the home button ready and
// counting, against the test server.
#include "economy/AdGemButton.h"
#include "economy/Popup_PlaceholderAd.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "tests/economy/AdGemWorld.h"
#include "tests/gallery/Gallery.h"

namespace {

// The world of the case being drawn: it outlives the case's body, as the picture is taken after
// it, and goes before the case's driver.
AdGemServer& FreshServer(SceneDriver& driver) {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    auto world = std::make_shared<AdGemServer>(driver);
    KeepForTheCase(world);
    return *world;
}

void OpenDailyCoin(SceneDriver& driver, AdGemServer& world, int64_t nextInSeconds) {
    world.nakama->DailyRewardNextTimeUnix =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count() +
        nextInSeconds;
    driver.OpenDialog<Popup_AdGem>().SetupDailyCoin({});
}

// The home screen's corner with the button, as the home tab places it.
AdGemButton& HomeCorner(SceneDriver& driver) {
    Ui stage(driver.Stage());
    stage.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui left = stage.Child("LeftButtons").Anchor(Ui::kTopLeft).Size(150, 320).Offset(24, -440).Column("m");
    GameButton::BuildIcon(left, "LeaderboardButton", "UI/Icon_Trophy", 132);
    return AdGemButton::Build(left);
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_PlaceholderAd_Counting) {
    DesktopAdPlayer::Showing showing{"Tapsell", "zone", {}, {}};
    driver.OpenDialog<Popup_PlaceholderAd>(true).Setup(std::move(showing));
    driver.Step(2.2);
}

PEMTAR_GALLERY_CASE(Popup_PlaceholderAd_Watched) {
    driver.OpenDialog<Popup_PlaceholderAd>(true).Setup({"Adivery", "placement", {}, {}});
    driver.Step(Popup_PlaceholderAd::kSeconds + 0.5);
}

PEMTAR_GALLERY_CASE(Popup_AdGem_GemEligible) {
    auto& world = FreshServer(driver);
    world.OpenGem();
}

PEMTAR_GALLERY_CASE(Popup_AdGem_GemWaiting) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(3600 - (2 * 3600 + 3 * 60 + 9));
    world.OpenGem();
}

PEMTAR_GALLERY_CASE(Popup_AdGem_DailyCoinEligible) {
    auto& world = FreshServer(driver);
    OpenDailyCoin(driver, world, -60);
}

PEMTAR_GALLERY_CASE(Popup_AdGem_DailyCoinWaiting) {
    auto& world = FreshServer(driver);
    OpenDailyCoin(driver, world, 5 * 3600 + 42 * 60 + 17);
}

PEMTAR_GALLERY_CASE(AdGemButton_Ready) {
    auto& world = FreshServer(driver);
    auto& button = HomeCorner(driver);
    world.RunUntil([&] { return button.isEligible; });
}

PEMTAR_GALLERY_CASE(AdGemButton_Counting) {
    auto& world = FreshServer(driver);
    world.ClaimedAgo(1200);
    auto& button = HomeCorner(driver);
    world.RunUntil([&] { return button.timerText->GetGameObject().ActiveSelf(); });
}
