// The tournament's notices and the winner's dialog against the test server on the virtual clock:
// the introduction's two forms and where their buttons lead, the phone pattern, and the phone
// registration accepted, refused and refused before it is sent.
#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "tests/tournament/TournamentWorld.h"
#include "tournament/Popup_CashRewardIntroduction.h"
#include "tournament/Popup_CashRewardWinner.h"

namespace {

// Every test gets its own world whose player has already joined the tournament. The dialogs are
// opened directly by type and then set up by the helpers, which hand back weak references, because
// closing may destroy a dialog within the frames a test runs. A test that expects a close
// therefore accepts either a dead reference or IsCloseCalled.
struct CashRewardNotices : ::testing::Test {
    TournamentWorld world;

    // The joined player is put on the server before the login, so that what the login loads
    // already includes it.
    CashRewardNotices() {
        TestTournamentPlayer player;
        player.joined = true;
        world.tournament.SetPlayer(world.me, std::move(player));
        world.Login();
    }
    WeakRef<Popup_CashRewardIntroduction> Introduction(bool finished) {
        auto notice = WeakRef(&world.driver.OpenDialog<Popup_CashRewardIntroduction>(true));
        notice->Setup(finished);
        world.driver.Frames(2);
        return notice;
    }
    // Reads the platform's record of sent calls, so no browser is involved. It holds everything
    // since the outbox was last cleared, in order.
    [[nodiscard]] std::vector<std::string> Opened() const {
        std::vector<std::string> addresses;
        for (const auto& e : world.platform.Sent("external", "OpenURL")) addresses.push_back(e.fields["address"]);
        return addresses;
    }
    WeakRef<Popup_CashRewardWinner> Winner() {
        auto dialog = WeakRef(&world.driver.OpenDialog<Popup_CashRewardWinner>(true));
        dialog->Setup();
        world.driver.Frames(2);
        return dialog;
    }
    // An accepted number may close the dialog within the tap's own frames: it is held weakly,
    // and gone counts as done sending.
    void Register(const WeakRef<Popup_CashRewardWinner>& dialog, const std::string& number) {
        // An ASSERT in this helper returns only from the helper, and the calling test runs on.
        // Callers must check the dialog again before they use it.
        ASSERT_TRUE(dialog);
        dialog->inputField->SetText(number);
        ASSERT_TRUE(world.driver.Tap("RegisterButton"));
        world.driver.Frames(2);
        // The null test comes first, so IsSending is not asked of a dialog that has already gone.
        ASSERT_TRUE(world.RunUntil([&] { return !dialog || !dialog->IsSending(); }, 4000));
        world.driver.Frames(3);
    }
};

TEST_F(CashRewardNotices, TheRunningFormLeadsToTheTournamentScreen) {
    auto notice = Introduction(false);
    EXPECT_EQ(notice->buttonText->text, "رفتن به رده\u200cبندی");
    EXPECT_EQ(notice->description1->text, "تورنومنت جایزه نقدی Zelmora\r\nشروع شد!!\r\n");
    ASSERT_TRUE(world.driver.Tap("TutorialButton"));
    world.driver.Frames(2);
    EXPECT_TRUE(world.driver.Coordinator().PopupIsUp<Popup_Tutorial>());
    // The tutorial lies over the notice and has to go before the notice's own MainButton is
    // tapped.
    world.driver.Coordinator().BackPopup();
    world.driver.Frames(2);
    ASSERT_TRUE(world.driver.Tap("MainButton"));
    world.driver.Frames(3);
    EXPECT_TRUE(world.driver.Coordinator().PanelIsUp<Panel_CashReward>());
    EXPECT_TRUE(!notice || notice->IsCloseCalled);
}

TEST_F(CashRewardNotices, TheFinishedFormOpensOnlyAnAllowedSocialPage) {
    struct Case {
        const char* name;
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {"the configured page", "https://instagram.com/zelmora.game", true},
        {"plain http", "http://instagram.com/zelmora.game", false},
        {"another host", "https://instagram.com.elsewhere.example/p", false},
        {"a user name before another host", "https://instagram.com@elsewhere.example/p", false},
        {"none configured", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world. Without this, the address opened by the first case would
        // still be listed in the second, which expects none.
        world.platform.outbox->Clear();
        world.nakama->InstagramUrl = c.address;
        auto notice = Introduction(true);
        EXPECT_EQ(notice->buttonText->text, "برو به اینستاگرام");
        EXPECT_EQ(notice->description2->text, "قرعه کشی جایزه نقدی در <color=blue>پیج اینستاگرام</color> Zelmora انجام میشه");
        ASSERT_TRUE(world.driver.Tap("MainButton"));
        world.driver.Frames(2);
        // Comparing the whole list also catches a second opening and an address changed on the
        // way.
        EXPECT_EQ(Opened(), c.opens ? std::vector<std::string>{c.address} : std::vector<std::string>{});
        EXPECT_TRUE(notice && !notice->IsCloseCalled) << "the notice stays";
        // Each round closes its own notice, so that the next MainButton tap meets only the new
        // one.
        notice->Close();
        world.driver.Frames(3);
    }
}

TEST(CashRewardPhonePattern, AcceptsAMobileNumberWithOrWithoutItsPrefix) {
    struct Case {
        const char* name;
        const char* text;
        bool accepted;
    };
    // The accepted forms are one of 0, +98, 0098, 98 or nothing, followed by ten digits starting
    // with 9. So 09121234567 is 0 plus 9121234567, while 0912123456 leaves only nine digits after
    // the 0. The Persian digits are different characters from 0 to 9 and do not match.
    const Case cases[] = {
        {"09 and nine digits", "09121234567", true},
        {"+98 for the 0", "+989121234567", true},
        {"0098 for the 0", "00989121234567", true},
        {"98 for the 0", "989121234567", true},
        {"the bare ten digits", "9121234567", true},
        {"a space inside", "0912 1234567", false},
        {"one digit too few", "0912123456", false},
        {"one digit too many", "091212345678", false},
        {"8 after the prefix", "08121234567", false},
        {"8 after +98", "+988121234567", false},
        {"a dash", "0912-1234567", false},
        {"Persian digits", "۰۹۱۲۱۲۳۴۵۶۷", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Popup_CashRewardWinner::IsPhoneNumber(c.text), c.accepted);
    }
}

TEST_F(CashRewardNotices, AWrongNumberIsRefusedBeforeItIsSent) {
    // The server is ready to take this player's number, so the zero calls below can only come from
    // the dialog's own check.
    world.tournament.AskPhoneNumberOf(world.me);
    auto dialog = Winner();
    dialog->inputField->SetText("0912 1234567");
    ASSERT_TRUE(world.driver.Tap("RegisterButton"));
    world.driver.Frames(3);
    EXPECT_EQ(dialog->ErrorText->text, Popup_CashRewardWinner::kInvalidMessage);
    EXPECT_EQ(world.CallsOf("cash_reward_register_phone_number"), 0u);
}

TEST_F(CashRewardNotices, AnAcceptedNumberClosesTheDialogAndNeverReachesTheLog) {
    const std::string number = "+989121234567";
    world.tournament.AskPhoneNumberOf(world.me);
    auto dialog = Winner();
    Register(dialog, number);
    EXPECT_TRUE(!dialog || dialog->IsCloseCalled);
    EXPECT_EQ(world.tournament.PlayerOf(world.me).phoneNumber, number) << "sent as typed";
    // The search leaves the prefix out, so it would find the number logged as +98, 98, 0098 or 0.
    // The two log lines expected next show that the console was recording during the send.
    EXPECT_FALSE(world.console.Contains("9121234567"));
    EXPECT_TRUE(world.console.Contains("Popup_CashRewardWinner : sent"));
    EXPECT_TRUE(world.console.Contains("Popup_CashRewardWinner : code 200"));
}

TEST_F(CashRewardNotices, ARefusedNumberLeavesTheDialogForAnotherTry) {
    // The server has not asked this player: it answers 403.
    auto dialog = Winner();
    Register(dialog, "09121234567");
    // Register also counts a vanished dialog as done, so this test has to insist that the dialog
    // is still there.
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->IsCloseCalled);
    EXPECT_EQ(dialog->ErrorText->text, Popup_CashRewardWinner::kFailedMessage);
    // The button must be usable again, since the second Register taps it in this same dialog.
    EXPECT_TRUE(dialog->registerButton->Interactable());
    // Asked now, the next try goes through.
    world.tournament.AskPhoneNumberOf(world.me);
    Register(dialog, "09121234567");
    EXPECT_TRUE(!dialog || dialog->IsCloseCalled);
}

TEST_F(CashRewardNotices, TheWinnersDialogCanBeLeftWithoutRegistering) {
    auto dialog = Winner();
    ASSERT_TRUE(world.driver.Tap("CloseButton"));
    world.driver.Frames(3);
    EXPECT_TRUE(!dialog || dialog->IsCloseCalled);
    EXPECT_EQ(world.CallsOf("cash_reward_register_phone_number"), 0u);
}

}  // namespace
