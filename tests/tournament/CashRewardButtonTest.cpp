// The tournament's home button against the test server on the virtual clock: the level lock,
// the join, the unavailable tournament, the phone clock check, the upcoming, running and
// finished layouts with their countdowns, reminders and dot, and the introduction and the
// winner's dialog once per run.
#include <atomic>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/platform/NotificationManager.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "server/NakamaUserData.h"
#include "tests/tournament/TournamentWorld.h"
#include "tournament/CashRewardButton.h"
#include "tournament/CashRewardText.h"
#include "tournament/Popup_CashRewardIntroduction.h"
#include "tournament/Popup_CashRewardUpcoming.h"
#include "tournament/Popup_CashRewardWinner.h"

namespace {

using json = nlohmann::ordered_json;
using std::chrono::seconds;
using std::chrono::system_clock;

// Seconds in a day. The tests give dates as offsets in seconds from the tournament's clock.
constexpr int64_t kDay = 86400;

// The real time in whole seconds since the epoch, the unit the tournament's dates use.
int64_t RealNow() { return std::chrono::duration_cast<seconds>(system_clock::now().time_since_epoch()).count(); }

// Starts each test with an online client, a level 2 player and server and tournament clocks that
// agree. A test then changes only what it is about: the dates, the player's part in the
// tournament, the level or the phone's clock.
struct CashRewardButtonTest : ::testing::Test {
    TournamentWorld world;
    std::shared_ptr<NotificationManager> reminders = std::make_shared<NotificationManager>();
    // Seconds added to the time the server answers with. The handler reads it on every call, so a
    // change applies from the next answer on.
    std::atomic<int64_t> serverOffset{0};

    CashRewardButtonTest() {
        // The tournament's clock reads the real time here, as the reminders' service does.
        world.tournament.SetNow(RealNow());
        // Registered before any test builds a button, so that the button's reminders have a
        // service to go to.
        ServiceLocator::Register(reminders);
        // The answer is computed on each call, so it follows the tournament's clock as it moves.
        // The clock counts seconds and the reply carries milliseconds, hence the factor of 1000.
        world.server.OnRpc("time_unix", [this](const TestRpcCall&) {
            return TestRpcReply::Ok(json{{"time", (world.tournament.Now() + serverOffset.load()) * 1000}}.dump());
        });
        world.driver.Coordinator().SwitchClientState(PemtarClientState::Online);
        Level(2);
        // The client starts with a server time already held, in milliseconds like the reply above
        // and equal to the tournament's clock.
        world.nakama->ServerTime = {world.tournament.Now() * 1000, DateTime::MinValue()};
    }
    // Puts a whole new user in place of the held one, so everything but the level goes back to its
    // default.
    void Level(int32_t level) {
        auto user = std::make_shared<NakamaUserData>();
        user->Level = level;
        world.nakama->selfNakamaUserData = user;
    }
    // The tournament's start and end from the tournament's clock now.
    void Dates(int64_t start, int64_t end) {
        // Negative offsets lie in the past: (-kDay, 3 * kDay) began a day ago and runs for three
        // more, while (2, 3 * kDay) starts in two seconds. The clock is read once, so both dates
        // count from the same moment.
        const int64_t now = world.tournament.Now();
        world.tournament.SetDates(now + start, now + end);
    }
    // Makes the player a member on the server with these quests. Call it before Show(), whose join
    // brings this state to the button.
    void Joined(std::vector<TestTournamentQuest> quests = {}) {
        TestTournamentPlayer player;
        player.joined = true;
        player.quests = std::move(quests);
        world.tournament.SetPlayer(world.me, std::move(player));
    }
    // The phone's clock `offset` seconds away from the server's.
    void PhoneClockOff(int64_t offset) {
        // Wraps a copy of the present clock, so calls add up: 240 and then -360 would leave the
        // clock 120 seconds behind. A test that calls this more than once has to put the old clock
        // back in between.
        auto base = CashRewardClock();
        CashRewardClock() = [base, offset] { return base() + offset; };
    }
    // Counts the joins since the world was made, so tests compare it with a count taken earlier.
    [[nodiscard]] size_t Joins() const { return world.CallsOf("cash_reward_join_tournament"); }
    // The button shown on the home screen, its join answered and laid out.
    CashRewardButton& Show() {
        // A new button has laid nothing out, so waiting for more than 0 layouts means waiting for
        // its first.
        auto& button = CashRewardButton::Build(Ui(world.driver.Stage()));
        Settle(button, 0);
        return button;
    }
    // Hides and shows the same button, as a return to the home screen does. The layouts are
    // counted before the switch, so an earlier layout cannot be taken for the new one.
    void ShowAgain(CashRewardButton& button) {
        const int32_t before = button.Layouts();
        button.GetGameObject().SetActive(false);
        button.GetGameObject().SetActive(true);
        Settle(button, before);
    }
    // Runs the world until the button has laid itself out once more than `layoutsBefore`, then
    // gives it three more frames. A wait that runs out marks the test failed but lets it go on, so
    // the checks after it still report what they find.
    void Settle(CashRewardButton& button, int32_t layoutsBefore) {
        EXPECT_TRUE(world.RunUntil([&] { return button.Layouts() > layoutsBefore; }, 40000)) << "the button laid itself out";
        world.driver.Frames(3);
    }
    // Counts the open popups that are a T or derive from it. A count rather than a yes or no lets
    // a test tell one dialog from two on top of each other.
    template <typename T>
    [[nodiscard]] size_t Open() const {
        size_t count = 0;
        for (auto* popup : world.driver.Coordinator().popupList()) count += dynamic_cast<T*>(popup) != nullptr;
        return count;
    }
    // The short message the button's tap opens; "" when none opened.
    std::string TapMessage() {
        // A missed tap returns its own text, so a failed comparison shows whether the tap or the
        // message was at fault. When another kind of popup is on top, the result is "" as well.
        if (!world.driver.Tap("CashRewardButton")) return "tap missed";
        world.driver.Frames(2);
        auto* note = dynamic_cast<Popup_SmoothMessage*>(world.driver.Coordinator().currentPopup());
        return note && note->text ? note->text->text : "";
    }
    // Reads the desktop service's pending list; with any other notification service the list is
    // empty.
    [[nodiscard]] std::vector<DesktopNotifications::Pending> Reminders() const {
        auto desktop = std::dynamic_pointer_cast<DesktopNotifications>(PlatformServices::Shared().notifications);
        return desktop ? desktop->PendingNotifications() : std::vector<DesktopNotifications::Pending>{};
    }
    // The button's look is driven by this animator flag, so the tests read the flag instead of
    // comparing pictures.
    static bool Active(CashRewardButton& button) { return button.animator->GetBool("Active"); }
};

// Level 1 sends no join and leaves the state at -1, as no tournament was laid out. Level 2 sends
// one join and reaches state 1, the running tournament. The dates are the same for both, so only
// the level makes the difference.
TEST_F(CashRewardButtonTest, BelowLevelTwoTheButtonSaysSoAndAsksNothing) {
    Dates(-kDay, 3 * kDay);
    struct Case {
        const char* name;
        int32_t level;
        size_t joins;
        int32_t state;
    };
    const Case cases[] = {{"level 1", 1, 0, -1}, {"level 2", 2, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Level(c.level);
        const size_t before = Joins();
        auto& button = Show();
        EXPECT_EQ(Joins() - before, c.joins);
        EXPECT_EQ(button.currentState, c.state);
        if (c.level < 2) {
            EXPECT_EQ(TapMessage(), GameExtensions::ToFixFarsi(CashRewardButton::kLevelMessage));
        }
        // The next case taps by the object's name, so this button must be gone first. The frames
        // let the removal and the closing of the popups finish.
        button.GetGameObject().Destroy();
        world.driver.Frames(3);
        world.driver.Coordinator().CloseAllPopup();
        world.driver.Frames(2);
    }
}

// Three ways to the same result: state -1, an inactive look and the unavailable message. They
// differ in whether a join is sent, which happens only while online.
TEST_F(CashRewardButtonTest, WithoutAnActiveStateTheTournamentIsUnavailable) {
    struct Case {
        const char* name;
        bool heldInactive;
        bool online;
    };
    const Case cases[] = {
        {"none held: the join is refused", false, true},
        {"a held state that is not active", true, true},
        {"offline", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ended before the player took part: the server refuses the join.
        Dates(-3 * kDay, -kDay);
        // Clears what an earlier case left, so that each case decides for itself whether a state
        // is held.
        world.nakama->PalyerCashRewardData.reset();
        if (c.heldInactive) world.nakama->PalyerCashRewardData = PlayerCashRewardData{};
        if (!c.online) {
            // A running tournament here, so that being offline is the only reason left for it to
            // be unavailable.
            Dates(-kDay, kDay);
            world.driver.Coordinator().SwitchClientState(PemtarClientState::Offline);
        }
        const size_t joins = Joins();
        auto& button = Show();
        EXPECT_EQ(Joins() - joins, c.online ? 1u : 0u) << "offline nothing is sent";
        EXPECT_FALSE(Active(button));
        EXPECT_EQ(button.currentState, -1);
        EXPECT_EQ(TapMessage(), GameExtensions::ToFixFarsi(CashRewardButton::kUnavailableMessage));
        button.GetGameObject().Destroy();
        world.driver.Coordinator().SwitchClientState(PemtarClientState::Online);
        world.driver.Coordinator().CloseAllPopup();
        world.driver.Frames(3);
    }
}

// The limit of 300 seconds is tried from both sides: 240 passes, 360 and -360 do not. A clock
// within the limit costs no request. One beyond it is checked against a single new server time
// before the button blocks.
TEST_F(CashRewardButtonTest, APhoneClockMoreThanFiveMinutesOffBlocksTheTournament) {
    Dates(-kDay, 3 * kDay);
    struct Case {
        const char* name;
        int64_t off;
        bool blocked;
    };
    const Case cases[] = {{"4 minutes ahead", 240, false}, {"6 minutes behind", -360, true}, {"6 minutes ahead", 360, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the clock, put back at the end of the case. Without that the next offset would
        // be added to this one.
        auto base = CashRewardClock();
        PhoneClockOff(c.off);
        const size_t reads = world.CallsOf("time_unix");
        auto& button = Show();
        EXPECT_EQ(world.CallsOf("time_unix") - reads, c.blocked ? 1u : 0u) << "one fresh server time confirms it";
        EXPECT_EQ(Active(button), !c.blocked);
        if (c.blocked) {
            EXPECT_EQ(button.timerText->text, "");
            EXPECT_EQ(TapMessage(), GameExtensions::ToFixFarsi(CashRewardButton::kClockMessage));
        } else {
            EXPECT_EQ(button.currentState, 1);
        }
        CashRewardClock() = base;
        button.GetGameObject().Destroy();
        world.driver.Coordinator().CloseAllPopup();
        world.driver.Frames(3);
    }
}

// Follows one button from state 0 to state 1 without building it again. The start is two seconds
// away, so the step of 3.5 seconds carries the clock past it.
TEST_F(CashRewardButtonTest, UpcomingCountsDownToTheStartAndThenRuns) {
    Dates(2, 3 * kDay);
    auto& button = Show();
    ASSERT_EQ(button.currentState, 0);
    EXPECT_TRUE(Active(button));
    ASSERT_TRUE(world.driver.Tap("CashRewardButton"));
    world.driver.Frames(2);
    EXPECT_EQ(Open<Popup_CashRewardUpcoming>(), 1u);
    // Counted before the start is reached, so the one join more is the one the countdown sends at
    // its end.
    const size_t joins = Joins();
    world.driver.Step(3.5);
    ASSERT_TRUE(world.RunUntil([&] { return button.currentState == 1; }, 4000));
    EXPECT_EQ(Joins(), joins + 1) << "the countdown's end joined again";
    EXPECT_EQ(Open<Popup_CashRewardUpcoming>(), 0u) << "the notice closed itself at the start";
}

// An upcoming tournament is announced at its start and a running one a day before its end: an end
// in 3 days gives a reminder in 2. With the end half a day away that moment has already passed, so
// nothing is scheduled.
TEST_F(CashRewardButtonTest, RemindersOfTheStartAndOfTheLastDay) {
    struct Case {
        const char* name;
        int64_t start, end;
        const char* title;  // none: no reminder
        int64_t at;         // from the tournament's clock now
    };
    const Case cases[] = {
        {"upcoming: the start", 2 * kDay, 9 * kDay, CashRewardButton::kStartTitle, 2 * kDay},
        {"running: a day before the end", -kDay, 3 * kDay, CashRewardButton::kEndTitle, 2 * kDay},
        {"running, the end under a day away", -kDay, kDay / 2, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto desktop = std::dynamic_pointer_cast<DesktopNotifications>(PlatformServices::Shared().notifications);
        ASSERT_TRUE(desktop);
        // Cases share the notification service, so a reminder of an earlier case may still be
        // pending. The last case expects that id unchanged, the others a new one.
        const int before = desktop->PendingIdOf("CASH-REWARD-TOURNAMENT-NOTIFICATION-ID");
        Dates(c.start, c.end);
        // Read before Show() lets time pass, so it is the moment the dates were counted from and
        // the fire time can be compared exactly.
        const int64_t now = world.tournament.Now();
        auto& button = Show();
        const int id = desktop->PendingIdOf("CASH-REWARD-TOURNAMENT-NOTIFICATION-ID");
        if (!c.title) {
            EXPECT_EQ(id, before) << "nothing new scheduled";
        } else {
            ASSERT_GT(id, 0);
            EXPECT_NE(id, before) << "the new reminder replaces the one before";
            const auto pending = Reminders();
            auto found = std::find_if(pending.begin(), pending.end(), [id](const auto& p) { return p.id == id; });
            ASSERT_NE(found, pending.end());
            EXPECT_EQ(found->notification.title, c.title);
            EXPECT_EQ(found->notification.fireTime, system_clock::time_point{seconds{now + c.at}});
        }
        button.GetGameObject().Destroy();
        world.driver.Coordinator().CloseAllPopup();
        world.driver.Frames(3);
    }
}

// The quest's progress equals its goal of 2, which is what puts the dot on the button. The tap
// opens the tournament screen and clears the dot.
TEST_F(CashRewardButtonTest, ARunningTournamentMarksFinishedQuestsAndOpensTheScreen) {
    Dates(-kDay, 3 * kDay);
    TestTournamentQuest done;
    done.id = 101;
    done.goal = 2;
    done.progress = 2;
    Joined({done});
    auto& button = Show();
    ASSERT_EQ(button.currentState, 1);
    EXPECT_TRUE(button.notificationIcon->ActiveSelf());
    world.driver.Coordinator().CloseAllPopup();  // the introduction
    world.driver.Frames(2);
    ASSERT_TRUE(world.driver.Tap("CashRewardButton"));
    world.driver.Frames(3);
    EXPECT_TRUE(world.driver.Coordinator().PanelIsUp<Panel_CashReward>());
    EXPECT_FALSE(button.notificationIcon->ActiveSelf()) << "the tap takes the dot away";
}

// The player had joined before the end, which is what separates state 2 from an unavailable
// tournament: without the join, past dates leave the button at -1.
TEST_F(CashRewardButtonTest, AFinishedTournamentSaysSoAndOpensTheEndedNotice) {
    Joined();
    Dates(-3 * kDay, -10);
    auto& button = Show();
    ASSERT_EQ(button.currentState, 2);
    EXPECT_FALSE(Active(button));
    EXPECT_EQ(button.timerText->text, GameExtensions::ToFixFarsi("تمام شد!"));
    // Tapped twice because this notice, unlike the introduction, is not limited to once per run.
    // Both use the same popup class, so the text of its button tells them apart.
    for (int tap = 0; tap < 2; ++tap) {
        SCOPED_TRACE(tap);
        ASSERT_TRUE(world.driver.Tap("CashRewardButton"));
        world.driver.Frames(2);
        auto* notice = dynamic_cast<Popup_CashRewardIntroduction*>(world.driver.Coordinator().currentPopup());
        ASSERT_NE(notice, nullptr) << "the ended notice opens on every tap";
        EXPECT_EQ(notice->buttonText->text, "برو به اینستاگرام");
        notice->Close();
        world.driver.Frames(3);
    }
}

TEST_F(CashRewardButtonTest, TheIntroductionAndTheWinnersDialogOpenOncePerRun) {
    Dates(-kDay, 3 * kDay);
    world.tournament.AskPhoneNumberOf(world.me);
    // The list of requests is loaded before the button is shown, so that it is already held when
    // the button lays itself out.
    world.Await(world.nakama->GetPhoneNumberRequests());
    auto& button = Show();
    EXPECT_EQ(Open<Popup_CashRewardIntroduction>(), 1u);
    EXPECT_EQ(Open<Popup_CashRewardWinner>(), 1u);
    // Showing the same button twice more must open neither dialog again. The popups are closed
    // first, so any that are counted afterwards are new.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        world.driver.Coordinator().CloseAllPopup();
        world.driver.Frames(3);
        ShowAgain(button);
        EXPECT_EQ(Open<Popup_CashRewardIntroduction>(), 0u);
        EXPECT_EQ(Open<Popup_CashRewardWinner>(), 0u);
    }
}

TEST_F(CashRewardButtonTest, ThePlayerNotOnTheRequestListIsNotAsked) {
    Dates(-kDay, 3 * kDay);
    world.tournament.AskPhoneNumberOf("someone-else");
    world.Await(world.nakama->GetPhoneNumberRequests());
    (void)Show();
    EXPECT_EQ(Open<Popup_CashRewardWinner>(), 0u);
    // The mark that the dialog was shown also stays unset, so a player who was not asked is not
    // recorded as asked.
    EXPECT_FALSE(world.nakama->IsPopupCashRewardWinnerShown);
}

}  // namespace
