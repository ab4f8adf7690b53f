// The free rewards against the test server: the free-coin button claimable, counting and with
// the phone's clock wrong; the gift-code dialog empty and with each error text; the tutorial
// offer, the video screen showing its still and the tutorial button glowing.
#include "engine/ui/InputField.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "rewards/Panel_TutorialVideo.h"
#include "rewards/PoorPeopleButton.h"
#include "rewards/Popup_GiftCode.h"
#include "rewards/Popup_VideoTutorial.h"
#include "rewards/VideoTutorialRewardButton.h"
#include "tests/gallery/Gallery.h"
#include "tests/rewards/FreeRewardsWorld.h"

namespace {

// The world of the case being drawn: it outlives the case's body, as the picture is taken after
// it, and goes before the case's driver.
FreeRewardsServer& FreshServer(SceneDriver& driver) {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    auto world = std::make_shared<FreeRewardsServer>(driver);
    KeepForTheCase(world);
    return *world;
}

// The home screen's corner with its side buttons, as the home tab places them.
Ui HomeCorner(SceneDriver& driver) {
    Ui stage(driver.Stage());
    stage.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui left = stage.Child("LeftButtons").Anchor(Ui::kTopLeft).Size(150, 500).Offset(24, -440).Column("m");
    GameButton::BuildIcon(left, "LeaderboardButton", "UI/Icon_Trophy", 132);
    return left;
}

PoorPeopleButton& CoinButton(SceneDriver& driver, FreeRewardsServer& world, int64_t nextInSeconds) {
    world.nakama->DailyRewardNextTimeUnix = nextInSeconds == 0 ? 0 : world.PhoneUnixSeconds() + nextInSeconds;
    auto& button = PoorPeopleButton::Build(HomeCorner(driver));
    world.Settle();
    return button;
}

void GiftCodeWithError(SceneDriver& driver, const std::string& code, const char* reply) {
    auto& world = FreshServer(driver);
    if (reply) world.server.OnRpc("gift_code_redeem", [text = std::string(reply)](const TestRpcCall&) {
        return TestRpcReply::Ok(text);
    });
    auto& dialog = driver.OpenDialog<Popup_GiftCode>();
    dialog.Setup({});
    dialog.giftCodeInputText->SetText(code);
    dialog.OkButtonClick();
    world.RunUntil([&] { return !dialog.IsRedeeming(); });
    world.Settle(10);
}

}  // namespace

PEMTAR_GALLERY_CASE(PoorPeopleButton_Claimable) {
    auto& world = FreshServer(driver);
    CoinButton(driver, world, 0);
    driver.Step(0.6);
}

PEMTAR_GALLERY_CASE(PoorPeopleButton_Counting) {
    auto& world = FreshServer(driver);
    CoinButton(driver, world, 5 * 3600 + 42 * 60 + 17);
}

PEMTAR_GALLERY_CASE(PoorPeopleButton_WrongClock) {
    auto& world = FreshServer(driver);
    world.phoneOffsetMs = 6 * 60 * 1000;
    CoinButton(driver, world, 0);
    driver.Tap("PoorPeopleButton");
    driver.Frames(10);
}

PEMTAR_GALLERY_CASE(Popup_GiftCode_Empty) {
    FreshServer(driver);
    driver.OpenDialog<Popup_GiftCode>().Setup({});
}

PEMTAR_GALLERY_CASE(Popup_GiftCode_Used) {
    GiftCodeWithError(driver, "WELCOME2024", R"({"status": false, "code": 403})");
}

PEMTAR_GALLERY_CASE(Popup_GiftCode_Invalid) { GiftCodeWithError(driver, "NOPE", nullptr); }

PEMTAR_GALLERY_CASE(Popup_GiftCode_Error) {
    GiftCodeWithError(driver, "PEMTAR", R"({"status": false, "code": 500})");
}

PEMTAR_GALLERY_CASE(Popup_VideoTutorial_Offer) {
    FreshServer(driver);
    driver.OpenDialog<Popup_VideoTutorial>().Setup();
}

PEMTAR_GALLERY_CASE(Panel_TutorialVideo_Still) {
    FreshServer(driver);
    driver.OpenScreen<Panel_TutorialVideo>().Setup(nullptr);
    driver.Step(1.5);
}

PEMTAR_GALLERY_CASE(VideoTutorialRewardButton_Glowing) {
    auto& world = FreshServer(driver);
    auto left = HomeCorner(driver);
    auto& button = VideoTutorialRewardButton::Build(left, "VideoTutorialRewardButton", 132);
    world.RunUntil([&] { return button.IsEligible(); });
    driver.Step(0.6);
}
