// The daily login dialogs against the test server: forced with a streak day to claim, with a
// milestone chest to claim, unforced, after each claim, and the welcome-back gift.
#include "rewards/DailyLoginRewardDialogs.h"
#include "server/Panel_Authenticate.h"
#include "tests/gallery/Gallery.h"
#include "tests/rewards/DailyLoginRewardWorld.h"

namespace {

// The server and the player's facade for one picture, behind the login screen; gone once the
// case has set its picture up (the dialogs keep what they hold).
std::unique_ptr<DailyLoginRewardServer> LogIn(SceneDriver& driver, TestDailyLoginState state) {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    driver.OpenScreen<Panel_Authenticate>();
    auto server = std::make_unique<DailyLoginRewardServer>(driver);
    state.lastLoginDay = server->daily.Now() / 86400;
    server->daily.SetState(server->me, state);
    server->Login();
    driver.Step(3);  // the entrance has played
    return server;
}

void Claim(DailyLoginRewardServer& server) {
    auto* dialog = server.Up<Popup_DailyLoginReward>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(server.TapIn(*dialog, "ClaimButton"));
    ASSERT_TRUE(server.RunUntil([&] { return server.Up<Popup_Reward>() != nullptr; }));
}

}  // namespace

PEMTAR_GALLERY_CASE(Popup_DailyLoginReward_ForcedStreakDay) {
    auto server = LogIn(driver, {.totalDaysActive = 5, .loginStreakRewardTrack = 4, .daysActiveRewardTrack = 5,
                                 .eligibleLoginStreak = true});
}

PEMTAR_GALLERY_CASE(Popup_DailyLoginReward_ForcedMilestone) {
    auto server = LogIn(driver, {.totalDaysActive = 14, .loginStreakRewardTrack = 3, .daysActiveRewardTrack = 14,
                                 .eligibleDaysActive = true});
}

PEMTAR_GALLERY_CASE(Popup_DailyLoginReward_Unforced) {
    auto server = LogIn(driver, {.totalDaysActive = 10, .loginStreakRewardTrack = 5, .daysActiveRewardTrack = 10});
    OpenDailyLoginRewardDialog(server->nakama->dailyLoginRewardRecords, false);
    driver.Step(3);
}

PEMTAR_GALLERY_CASE(Popup_DailyLoginReward_AfterStreakClaim) {
    auto server = LogIn(driver, {.totalDaysActive = 7, .loginStreakRewardTrack = 7, .daysActiveRewardTrack = 7,
                                 .eligibleLoginStreak = true, .eligibleDaysActive = true});
    Claim(*server);
    server->Up<Popup_Reward>()->Close();
    driver.Step(1);
}

PEMTAR_GALLERY_CASE(Popup_DailyLoginReward_AfterMilestoneClaim) {
    auto server = LogIn(driver, {.totalDaysActive = 21, .loginStreakRewardTrack = 6, .daysActiveRewardTrack = 21,
                                 .eligibleDaysActive = true});
    Claim(*server);
    driver.Step(1.5);  // the reveal's chest over the dialog
}

PEMTAR_GALLERY_CASE(Popup_WelcomeBack) {
    auto server = LogIn(driver, {.totalDaysActive = 30, .loginStreakRewardTrack = 1, .daysActiveRewardTrack = 30,
                                 .eligibleWelcomeBack = true});
}
