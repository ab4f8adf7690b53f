// The tournament's chests, notices and home button against the test server: the chest dialog
// with a chest to open and with keys still to gather, the introduction while the tournament runs
// and once it has ended, the upcoming notice, the home button locked, upcoming, running with its
// dot, finished and with the phone clock message, and the winner's dialog with its error line.
#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/ui/InputField.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/platform/NotificationManager.h"
#include "framework/ui/GameButton.h"
#include "server/NakamaUserData.h"
#include "tests/gallery/Gallery.h"
#include "tests/tournament/TournamentWorld.h"
#include "tournament/CashRewardButton.h"
#include "tournament/Popup_CashRewardChest.h"
#include "tournament/Popup_CashRewardIntroduction.h"
#include "tournament/Popup_CashRewardUpcoming.h"
#include "tournament/Popup_CashRewardWinner.h"

namespace {

constexpr int64_t kDay = 86400;

// "me" signed in at `stage` with these keys and chests opened, the login's loads done; kept
// until the picture is taken.
TournamentServer& Signed(SceneDriver& driver, int32_t stage, int32_t keys, int32_t claimedChests) {
    auto world = std::make_shared<TournamentServer>(driver);
    KeepForTheCase(world);
    TestTournamentPlayer me;
    me.joined = true;
    me.stage = stage;
    me.keys = keys;
    me.claimedChests = claimedChests;
    TestTournamentQuest quest;
    quest.id = 101;
    quest.goal = 3;
    quest.progress = 3;
    me.quests = {quest};
    world->tournament.SetPlayer(world->me, me);
    world->Login();
    return *world;
}

void OpenChest(SceneDriver& driver, TournamentServer& world) {
    const auto& state = *world.nakama->PalyerCashRewardData;
    driver.OpenDialog<Popup_CashRewardChest>().Setup(state.ClaimedChests, state, *world.nakama->cRRewardConfig->QuestChests,
                                                     {}, {});
    driver.Step(0.6);
}

// The home screen's right corner with the tournament's button under the other two, the world
// set to `start` and `end` from now at `level`, the phone clock `clockOff` seconds off.
CashRewardButton& HomeCorner(SceneDriver& driver, int64_t start, int64_t end, int32_t level = 2, int64_t clockOff = 0,
                             bool questDone = false) {
    auto& world = Signed(driver, 1, 0, 0);
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    world.tournament.SetNow(now);
    world.tournament.SetDates(now + start, now + end);
    if (!questDone) {
        auto player = world.tournament.PlayerOf(world.me);
        player.quests[0].progress = 1;
        world.tournament.SetPlayer(world.me, player);
    }
    ServiceLocator::Register(std::make_shared<NotificationManager>());
    world.server.OnRpc("time_unix", [&world](const TestRpcCall&) {
        return TestRpcReply::Ok(nlohmann::json{{"time", world.tournament.Now() * 1000}}.dump());
    });
    world.nakama->ServerTime = {now * 1000, DateTime::MinValue()};
    world.nakama->IsPopupCashRewardIntroductionShown = true;  // the button alone in the picture
    auto user = std::make_shared<NakamaUserData>();
    user->Level = level;
    world.nakama->selfNakamaUserData = user;
    driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    if (clockOff != 0) {
        auto base = CashRewardClock();
        CashRewardClock() = [base, clockOff] { return base() + clockOff; };
    }
    Ui stage(driver.Stage());
    stage.Child("Background").Stretch().Picture("UI/Background_Main", false);
    Ui right = stage.Child("RightButtons").Anchor(Ui::kTopRight).Size(150, 500).Offset(-24, -440).Column("m");
    GameButton::BuildIcon(right, "SettingButton", "UI/Icon_Settings", 132);
    GameButton::BuildIcon(right, "NotificationButton", "UI/Icon_Mail", 132);
    auto& button = CashRewardButton::Build(right);
    const size_t joins = world.CallsOf("cash_reward_join_tournament");
    world.RunUntil([&] { return level < 2 || world.CallsOf("cash_reward_join_tournament") > joins; }, 4000);
    driver.Step(1.2);
    return button;
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_CashRewardChest_ReadyToOpen) {
    OpenChest(driver, Signed(driver, 2, 6, 1));
}

PEMTAR_GALLERY_CASE(Popup_CashRewardChest_Progress) {
    OpenChest(driver, Signed(driver, 2, 3, 2));
}

PEMTAR_GALLERY_CASE(Popup_CashRewardIntroduction_Running) {
    (void)Signed(driver, 1, 0, 0);
    driver.OpenDialog<Popup_CashRewardIntroduction>().Setup(false);
}

PEMTAR_GALLERY_CASE(Popup_CashRewardIntroduction_Finished) {
    (void)Signed(driver, 1, 0, 0);
    driver.OpenDialog<Popup_CashRewardIntroduction>().Setup(true);
}

PEMTAR_GALLERY_CASE(Popup_CashRewardUpcoming) {
    (void)Signed(driver, 1, 0, 0);
    driver.OpenDialog<Popup_CashRewardUpcoming>().Setup(2 * kDay + 5 * 3600 + 42 * 60 + 17);
}

PEMTAR_GALLERY_CASE(Popup_CashRewardWinner_Error) {
    (void)Signed(driver, 1, 0, 0);
    auto& dialog = driver.OpenDialog<Popup_CashRewardWinner>();
    dialog.Setup();
    dialog.inputField->SetText("0912 123");
    dialog.OnOkPressed();
}

PEMTAR_GALLERY_CASE(CashRewardButton_Locked) {
    (void)HomeCorner(driver, -kDay, 3 * kDay, 1);
    driver.Tap("CashRewardButton");
    driver.Step(0.4);
}

PEMTAR_GALLERY_CASE(CashRewardButton_Upcoming) {
    (void)HomeCorner(driver, kDay + 3 * 3600, 8 * kDay);
}

PEMTAR_GALLERY_CASE(CashRewardButton_RunningWithDot) {
    (void)HomeCorner(driver, -kDay, 4 * kDay + 7 * 3600, 2, 0, true);
}

PEMTAR_GALLERY_CASE(CashRewardButton_Finished) {
    (void)HomeCorner(driver, -5 * kDay, -60);
}

PEMTAR_GALLERY_CASE(CashRewardButton_ClockMessage) {
    (void)HomeCorner(driver, -kDay, 3 * kDay, 2, 600);
    driver.Tap("CashRewardButton");
    driver.Step(0.4);
}
