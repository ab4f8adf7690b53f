// Scene tests of the coordinator's screen stack and dialog list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/ui/Canvas.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/widgets/LoadingAnimation.h"
#include "home/Panel_Main.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/widgets/TemplateBuilders.h"
#include "match/Panel_OnlineGame.h"
#include "progression/Panel_Leaderboard.h"
#include "tests/support/SceneDriver.h"

// Dialogs of the test; each counts the runs of its own Close.
class Popup_TestA : public Popup {
public:
    // The count rises before the base call takes the dialog off the coordinator's list, so a
    // closeCalls of 0 proves that the coordinator removed a dialog without going through Close.
    void Close() override {
        ++closeCalls;
        Popup::Close();
    }
    int closeCalls = 0;
};
// Both inherit the counter, and a dynamic_cast to Popup_TestA succeeds on them as well. Keep that
// in mind before adding a lookup for Popup_TestA while one of these is open.
class Popup_TestB : public Popup_TestA {};
class Popup_TestC : public Popup_TestA {};
// Left out of the fixture's registrations, so opening it has to fail: the asynchronous way ends in
// a faulted task, the direct way throws std::runtime_error.
class Popup_NotInCatalogue : public Popup {};

namespace {

class NavigationTest : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the catalogue exists by now. A dialog
    // type needs its template here before a test can open it by type.
    NavigationTest() {
        RegisterPopupTemplate<Popup_TestA>(driver.Catalogue());
        RegisterPopupTemplate<Popup_TestB>(driver.Catalogue());
        RegisterPopupTemplate<Popup_TestC>(driver.Catalogue());
    }

    // The dialogs' (index, sorting order) from the bottom up.
    std::vector<std::pair<int, int>> DialogOrders() const {
        std::vector<std::pair<int, int>> orders;
        for (auto* popup : coordinator->popupList()) orders.emplace_back(popup->Index, popup->canvas->sortingOrder);
        return orders;
    }
    // Opens a dialog over the others and sets its canvas up as a dialog's Setup does.
    template <typename T>
    T* OpenDialog(bool keepLast = true) {
        // With keepLast true the dialog joins those already open; with false it takes the place of
        // the one before it, whose Close is not run.
        auto* popup = coordinator->OpenPopup<T>(keepLast);
        popup->InitCanvas("Popup");
        return popup;
    }
    // Names run from the bottom screen to the top one. A null entry reads as "gone", so a failed
    // comparison shows the hole instead of crashing on it.
    std::vector<std::string> ScreenNames() const {
        std::vector<std::string> names;
        for (auto* panel : coordinator->panelStack()) names.push_back(panel ? panel->GetGameObject().Name() : "gone");
        return names;
    }

    // The order of these three members matters: coordinator is taken from driver, and holder is
    // read through coordinator, and members are initialised in the order they are declared.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    ClientCoordinator* coordinator = &driver.Coordinator();
    SceneDataHolder* holder = coordinator->sceneDataHolder.Get();
};

TEST_F(NavigationTest, TwoScreensAndThreeDialogs) {
    coordinator->OpenPanel<Panel_Main>();
    // The true keeps the main screen underneath; a call without it, as in the tests further down,
    // replaces what was there.
    auto* board = coordinator->OpenPanel<Panel_Leaderboard>(true);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"Panel_Main(Clone)", "Panel_Leaderboard(Clone)"}));
    EXPECT_EQ(coordinator->currentPanel(), board);
    EXPECT_TRUE(coordinator->PanelIsUp<Panel_Leaderboard>());
    EXPECT_FALSE(coordinator->PanelIsUp<Panel_Main>()) << "only the top screen is up";
    // The number says how far down from the top to look. With two screens, 1 stops at the
    // leaderboard, 2 reaches the main screen at panelStack()[0], and 3, more than the stack holds,
    // finds nothing although the main screen is there.
    EXPECT_EQ(coordinator->GetIfPanelIsUp<Panel_Main>(1).first, false);
    auto [found, below] = coordinator->GetIfPanelIsUp<Panel_Main>(2);
    EXPECT_TRUE(found);
    EXPECT_EQ(below, coordinator->panelStack()[0]);
    EXPECT_FALSE(coordinator->GetIfPanelIsUp<Panel_Main>(3).first);

    auto* a = OpenDialog<Popup_TestA>();
    auto* b = OpenDialog<Popup_TestB>();
    auto* c = OpenDialog<Popup_TestC>();
    EXPECT_EQ(coordinator->PopupStackCount(), 3);
    // Each sorting order is the dialog's index plus 6, so a later dialog draws over an earlier
    // one.
    EXPECT_EQ(DialogOrders(), (std::vector<std::pair<int, int>>{{0, 6}, {1, 7}, {2, 8}}));
    // Popup_TestC is on top here, so PopupIsUp looks through the list, unlike PanelIsUp, which
    // answers for the top screen.
    EXPECT_TRUE(coordinator->PopupIsUp<Popup_TestB>());

    b->Close();
    EXPECT_EQ(coordinator->popupList(), (std::vector<Popup*>{a, c}));
    // Closing the middle dialog closes the gap: c moves from index 2 to 1 and its canvas from 8 to
    // 7, without a second InitCanvas call, while a keeps its place.
    EXPECT_EQ(DialogOrders(), (std::vector<std::pair<int, int>>{{0, 6}, {1, 7}}));
    EXPECT_EQ(coordinator->currentPopup(), c);
    EXPECT_FALSE(coordinator->PopupIsUp<Popup_TestB>());
    // The list changes within Close, but the object leaves the scene when the frame ends, so the
    // search below needs this frame.
    driver.Frames(1);
    EXPECT_EQ(driver.GetScene().Find("Canvas/Popup_TestB(Clone)"), nullptr) << "a closed dialog is released";
    EXPECT_EQ(ScreenNames().size(), 2u);
}

TEST_F(NavigationTest, ADialogNoLongerOnTheListClosesTheTopOne) {
    auto* first = OpenDialog<Popup_TestA>();
    auto* second = OpenDialog<Popup_TestB>(false);  // replaces the first: its Close is not run
    EXPECT_EQ(first->closeCalls, 0);
    EXPECT_EQ(coordinator->popupList(), (std::vector<Popup*>{second}));
    first->Close();  // released this frame, still alive until its end
    // Since first is no longer on the list, its Close takes the top dialog, second, off instead:
    // the count goes from 1 to 0. Code that holds on to a replaced dialog must expect this.
    EXPECT_EQ(coordinator->PopupStackCount(), 0);
    EXPECT_EQ(coordinator->currentPopup(), nullptr);
}

TEST_F(NavigationTest, ReplacingADialogPlaysNoClosingSound) {
    auto* audio = AudioManager::Create(driver.Catalogue());
    ASSERT_NE(audio, nullptr);
    driver.Frames(1);
    OpenDialog<Popup_TestA>();
    // Cleared once the first dialog is up, so a sound from its opening does not count and the
    // history covers the replacement alone.
    driver.Audio().ClearHistory();
    OpenDialog<Popup_TestB>(false);
    EXPECT_TRUE(driver.Audio().History().empty());
}

TEST_F(NavigationTest, BackWithoutADialogGoesOneScreenBack) {
    coordinator->OpenPanel<Panel_Main>();
    coordinator->OpenPanel<Panel_Leaderboard>(true);
    coordinator->Back(nullptr);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"Panel_Main(Clone)"}));
}

TEST_F(NavigationTest, BackFromTheLastScreenOpensAFreshMainScreenAndSetsItUp) {
    auto* first = coordinator->OpenPanel<Panel_Leaderboard>();
    // One object goes into each holder so that the counts of 0 at the end show a real clean-up and
    // not holders that were empty all along.
    driver.GetScene().CreateObject("BoardPiece", holder->gameHolder.Get());
    driver.GetScene().CreateObject("Voice", holder->photonHolder.Get());
    // The weak reference tells whether the screen still exists without keeping it alive. After the
    // frames below, first points to a destroyed object and must not be used.
    auto firstRef = WeakRef<Panel>(first);
    first->Close();
    driver.Frames(3);
    EXPECT_FALSE(firstRef);
    ASSERT_EQ(ScreenNames(), (std::vector<std::string>{"Panel_Main(Clone)"}));
    auto* main = dynamic_cast<Panel_Main*>(coordinator->currentPanel());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->setupCount, 1);
    EXPECT_EQ(holder->gameHolder->ChildCount(), 0u);
    EXPECT_EQ(holder->photonHolder->ChildCount(), 0u);
    EXPECT_FALSE(holder->loadingAnimation->IsShown());
}

TEST_F(NavigationTest, LeavingTheOnlineMatchEmptiesTheGameHolders) {
    coordinator->OpenPanel<Panel_OnlineGame>();
    EXPECT_TRUE(coordinator->IsPanelGameUp);
    driver.GetScene().CreateObject("BoardPiece", holder->gameHolder.Get());
    driver.GetScene().CreateObject("Voice", holder->photonHolder.Get());
    coordinator->OpenPanel<Panel_Main>();
    EXPECT_FALSE(coordinator->IsPanelGameUp);
    // The piece is still a child in this frame, merely inactive, which is why GetChild(0) works.
    // It leaves the holder when the frame ends, so the counts are checked after one.
    EXPECT_FALSE(holder->gameHolder->GetChild(0)->ActiveSelf()) << "hidden before the new screen shows";
    driver.Frames(1);
    EXPECT_EQ(holder->gameHolder->ChildCount(), 0u);
    EXPECT_EQ(holder->photonHolder->ChildCount(), 0u);
}

TEST_F(NavigationTest, PoppingAGameScreenOverOthersLeavesTheHolders) {
    coordinator->OpenPanel<Panel_Main>();
    // Kept over the main screen, so Back has a screen to return to and does not open a fresh one,
    // which would empty the holders.
    coordinator->OpenPanel<Panel_OnlineGame>(true);
    driver.GetScene().CreateObject("BoardPiece", holder->gameHolder.Get());
    coordinator->Back(nullptr);
    driver.Frames(1);
    // One frame is enough for a released child to disappear, as the test before shows, so a count
    // of 1 means the piece was really left alone.
    EXPECT_EQ(holder->gameHolder->ChildCount(), 1u);
}

TEST_F(NavigationTest, LookupsOnASingleOtherScreenFindNothingAndChangeNothing) {
    coordinator->OpenPanel<Panel_Leaderboard>();
    EXPECT_EQ(coordinator->GetIfPanelIsUp<Panel_Main>(2), (std::pair<bool, Panel_Main*>{false, nullptr}));
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"Panel_Leaderboard(Clone)"}));
    EXPECT_FALSE(coordinator->PopupIsUp<Popup_TestA>());  // an empty list
}

TEST_F(NavigationTest, CloseAllPopupWithNoDialogsOnlyLogs) {
    ConsoleCapture capture;
    coordinator->CloseAllPopup();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "[Log] :: Closing All popup");
}

TEST_F(NavigationTest, CloseAllGoesFromTheTopDownWithoutClosing) {
    auto* a = OpenDialog<Popup_TestA>();
    OpenDialog<Popup_TestB>();
    coordinator->CloseAllPopup();
    EXPECT_EQ(coordinator->PopupStackCount(), 0);
    // Read before a frame runs: the dialog is off the list but still alive, and after the frame's
    // end this pointer would dangle.
    EXPECT_EQ(a->closeCalls, 0);
    coordinator->OpenPanel<Panel_Main>();
    coordinator->OpenPanel<Panel_OnlineGame>(true);
    coordinator->CloseAllPanels();
    EXPECT_TRUE(coordinator->panelStack().empty());
    // CloseAllPanels empties the stack without resetting this flag, so after it the flag does not
    // tell whether a game screen is open.
    EXPECT_TRUE(coordinator->IsPanelGameUp) << "left as it was";
}

TEST_F(NavigationTest, OpeningADialogLogsItsNameInBlack) {
    ConsoleCapture capture;
    coordinator->OpenPopup<Popup_Message>();
    EXPECT_TRUE(capture.Contains("[Log] :: <color=#000000FF> Popup_Message </color> "));
}

TEST_F(NavigationTest, AsyncOpenKeepsTheOldScreenUntilTheNewOneHasLoaded) {
    auto* old = coordinator->OpenPanel<Panel_Main>();
    auto opening = coordinator->OpenPanelAsync<Panel_Leaderboard>();
    // The call returns before the screen has loaded: the loading animation is already up, and the
    // old screen stays current until the frame below completes the task.
    EXPECT_TRUE(holder->loadingAnimation->IsShown());
    EXPECT_EQ(coordinator->currentPanel(), old);
    driver.Frames(1);
    ASSERT_TRUE(opening.IsCompletedSuccessfully());
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"Panel_Leaderboard(Clone)"}));
    EXPECT_FALSE(holder->loadingAnimation->IsShown());
}

TEST_F(NavigationTest, FailedAsyncOpenLeavesEverythingAsItWas) {
    coordinator->OpenPanel<Panel_Main>();
    OpenDialog<Popup_TestA>();
    ConsoleCapture capture;
    auto opening = coordinator->OpenPopupAsync<Popup_NotInCatalogue>();
    driver.Frames(1);
    // The failure is kept in the task instead of being thrown at the call, so a caller that
    // ignores the task would not notice it. The direct open at the end throws at once.
    ASSERT_TRUE(opening.IsFaulted());
    EXPECT_EQ(coordinator->PopupStackCount(), 1);
    EXPECT_EQ(ScreenNames(), (std::vector<std::string>{"Panel_Main(Clone)"}));
    EXPECT_FALSE(holder->loadingAnimation->IsShown());
    EXPECT_THROW(coordinator->OpenPopup<Popup_NotInCatalogue>(), std::runtime_error);
}

TEST_F(NavigationTest, AsyncDialogTakesItsIndexWhenItArrives) {
    OpenDialog<Popup_TestA>();
    auto opening = coordinator->OpenPopupAsync<Popup_TestC>(true);
    OpenDialog<Popup_TestB>();  // opened while the other one loads
    driver.Frames(1);
    ASSERT_TRUE(opening.IsCompletedSuccessfully());
    EXPECT_EQ(coordinator->popupList().back(), opening.GetResult());
    // Popup_TestA has index 0 and Popup_TestB takes 1 during the load, so the late dialog gets 2.
    // An index fixed at the time of the call would have been 1 and would clash with Popup_TestB.
    EXPECT_EQ(opening.GetResult()->Index, 2);
}

TEST_F(NavigationTest, AReleasedDialogsTimedCloseIsCancelled) {
    auto* timed = OpenDialog<Popup_TestA>();
    timed->ScheduleClose(1.0);
    auto* other = OpenDialog<Popup_TestB>(false);
    // Runs well past the one second of the first timer. Were it still running, its Close would
    // find the dialog off the list and close other instead, as a test above shows.
    driver.Frames(120);  // two seconds of game time
    EXPECT_EQ(coordinator->popupList(), (std::vector<Popup*>{other}));
    other->ScheduleClose(0.5);
    // Taken while the dialog is alive, since the raw pointer cannot be asked afterwards. The 60
    // frames are one second, past the half second of the timer.
    auto otherRef = WeakRef<Popup>(other);
    driver.Frames(60);
    EXPECT_EQ(coordinator->PopupStackCount(), 0);
    EXPECT_FALSE(otherRef) << "closed by its timer and released";
}

}  // namespace
