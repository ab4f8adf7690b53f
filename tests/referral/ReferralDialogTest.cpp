// The referral dialog against the test server: where it rests and scrolls, the rows' lists after
// a reward row's list, copying the code once, the invitation it shares, a claim at a time, the
// set-up that goes on past its failures, and two players through the whole programme.
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/Ui.h"
#include "engine/ui/Animator.h"
#include "framework/widgets/LoadingAnimation.h"
#include "referral/Popup_Referral.h"
#include "referral/Popup_Referred.h"
#include "referral/ReferralButton.h"
#include "referral/ReferredItemPresenter.h"
#include "server/BackendRPCId.h"
#include "server/DeploymentSettings.h"
#include "tests/referral/ReferralWorld.h"

namespace {

// Open or Filled has to run before Row, RowInView or a direct use of ref, because Filled is what
// points ref at the dialog. The server, the signed-in player and the helpers that invite others
// come from ReferralWorld.
struct ReferralDialog : ReferralWorld {
    ReferralDialog() {
        driver.RegisterAssetServices();
        driver.Coordinator().SwitchClientState(PemtarClientState::Online);
        // The clipboard belongs to the shared Application, so text copied by an earlier test would
        // still be there and could satisfy a clipboard check here.
        Application::Shared().SetClipboardText("");
    }

    // The callback handed to Setup counts its runs in callbacks, which lets a test tell one
    // refresh of the caller from several.
    Popup_Referral& Open() {
        auto& dialog = driver.OpenDialog<Popup_Referral>();
        dialog.Setup([this] { ++callbacks; });
        return Filled(dialog);
    }
    // The dialog fills over several frames, so this runs the world until 25 rows exist and the
    // loading overlay is down. EXPECT is used because ASSERT needs a function that returns void; a
    // set-up that times out is therefore reported here, and the test carries on with whatever was
    // drawn.
    Popup_Referral& Filled(Popup_Referral& dialog) {
        EXPECT_TRUE(RunUntil([&] { return dialog.referralItemPresenters.size() == 25 && !dialog.loadingAnimation->IsShown(); }));
        ref = WeakRef(&dialog);
        return dialog;
    }
    // Rows are keyed by level from 1 to 25, not by a position from 0. Any other level makes at
    // throw, and ref must still point at a living dialog.
    ReferralItemPresenter& Row(int32_t level) { return *ref->referralItemPresenters.at(level).Get(); }
    // The row's middle lies inside the path's viewport.
    bool RowInView(int32_t level) {
        const auto row = Row(level).GetGameObject().GetComponent<RectTransform>()->GetWorldCorners();
        const auto view = ref->scrollRect->viewport->GetWorldCorners();
        // Corners 0 and 2 are diagonal, so their mean is the middle and min and max order the
        // viewport whichever way y runs. A row from 100 to 140 in a view from 0 to 130 has its
        // middle at 120 and counts as in view, though its edge sticks out.
        const float middle = (row[0].y + row[2].y) / 2;
        return middle > std::min(view[0].y, view[2].y) && middle < std::max(view[0].y, view[2].y);
    }
    // Claims straight through the client, with no dialog involved, so a dialog opened afterwards
    // finds these rewards already taken and seats the player further up. The user's records must
    // be loaded first, as both at calls throw on a missing key.
    void ClaimAhead(const std::string& userId, const std::vector<std::string>& names) {
        for (const auto& name : names) {
            EXPECT_TRUE(Await(nakama->ClaimReferralReward(nakama->userRewardsDictionary.at(userId).at(name))).has_value());
        }
    }
    // Gives null while no reveal is up, so it can serve as the condition of a wait. It searches by
    // object name, which means an old reveal has to be closed before waiting for a new one.
    Popup_Reward* Reveal() {
        auto* found = driver.Find("Popup_Reward(Clone)");
        return found ? found->GetComponent<Popup_Reward>() : nullptr;
    }
    size_t RpcCalls(const std::string& id) {
        size_t count = 0;
        // The quotes are part of the search, so an id that is merely the beginning of a longer id
        // is not counted. Each comparison adds 0 or 1.
        for (const auto& call : server.CallsOf("rpc")) count += call.body.find("\"" + id + "\"") != std::string::npos;
        return count;
    }

    // Weak, so that after Close a test can ask whether the dialog still exists before touching it.
    WeakRef<Popup_Referral> ref;
    int callbacks = 0;
};

TEST_F(ReferralDialog, WithNobodyInvitedItRestsOnRowOneOfTwentyFiveEmptyRows) {
    auto& dialog = Open();
    // A step of 2 lets the opening scroll come to rest; after 0.3 it can still be moving, which
    // ClosingWhileItScrollsStopsTheScroll relies on.
    driver.Step(2);
    for (int32_t level = 1; level <= 25; ++level) EXPECT_EQ(Row(level).playerPresenters.Count(), 0u) << level;
    // With no reward to claim on any row the answer falls back to 1, and that is the row the path
    // rests on.
    EXPECT_EQ(dialog.GetGreatestUnclaimedRewardLevel(), 1);
    EXPECT_TRUE(RowInView(1));
    EXPECT_FALSE(RowInView(25));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(dialog.yourInviteCodeText->text, "me");
}

// Low is level 7 with row 2 claimed and so waits on row 5; high is level 16 with rows 2, 5 and 10
// claimed and so waits on row 15. Two rows can be claimed at once, and the scroll has to choose
// the higher.
TEST_F(ReferralDialog, ItScrollsToTheHighestRowToClaimAndAgainWhenAClaimsRevealCloses) {
    auto& low = Invited("low", 7);
    auto& high = Invited("high", 16);
    ClaimAhead(low.userId, {"reached_level_2"});
    ClaimAhead(high.userId, {"reached_level_2", "reached_level_5", "reached_level_10"});
    auto& dialog = Open();
    driver.Step(2);
    // Row 5 has a claim of its own, which shows that row 15 was chosen over it and was not simply
    // the sole candidate.
    EXPECT_TRUE(Row(5).isThereAnyUnclaimedReward);
    EXPECT_TRUE(RowInView(15));
    EXPECT_FALSE(RowInView(5));

    Row(15).claimButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return Reveal() != nullptr; }));
    driver.Step(1);
    // Row 15 was the last reward a level 16 player could claim, so nothing holds them back and
    // they move to the row of their level.
    EXPECT_EQ(Row(15).playerPresenters.Count(), 0u) << "the claimed player left row 15";
    EXPECT_TRUE(Row(16).playerPresenters.ContainsKey(high.userId)) << "... for the row of their level";
    EXPECT_TRUE(RowInView(15)) << "the reveal is up: no scroll yet";
    // Closing the reveal is what starts the second scroll. Row 15 is empty by now, which leaves
    // row 5 as the highest row to claim.
    Reveal()->Close();
    driver.Step(2);
    EXPECT_TRUE(RowInView(5));
    EXPECT_EQ(dialog.GetGreatestUnclaimedRewardLevel(), 5);
}

TEST_F(ReferralDialog, ClosingWhileItScrollsStopsTheScroll) {
    auto& high = Invited("high", 16);
    // These claims put the target at row 15, well away from the start of the path, so there is a
    // scroll to interrupt.
    ClaimAhead(high.userId, {"reached_level_2", "reached_level_5", "reached_level_10"});
    auto& dialog = Open();
    driver.Step(0.3);
    ASSERT_TRUE(dialog.IsScrolling());
    auto* content = dialog.content.Get();
    // The position is copied before Close, since the object behind content may be gone afterwards.
    const Vector2 before = content->AnchoredPosition();
    dialog.Close();
    EXPECT_FALSE(dialog.IsScrolling());
    driver.Frames(2);
    // Close may already have destroyed the dialog, so its content is read only while ref is alive.
    // If it lives on, two more frames must not have moved the path.
    if (ref) {
        EXPECT_EQ(dialog.content->AnchoredPosition().y, before.y);
    }
}

// The player is level 16 but waits on row 15, so the two kinds of list place them differently.
// Opening the reward row's list first would expose any change it made to the level that later
// lists read.
TEST_F(ReferralDialog, ARowsListAfterARewardRowsListStillShowsEachPlayersOwnLevel) {
    auto& waiting = Invited("waiting", 16);  // waits on row 2 until claimed
    ClaimAhead(waiting.userId, {"reached_level_2", "reached_level_5", "reached_level_10"});
    Befriend(waiting.userId);
    Open();
    driver.Step(2);
    const auto listOf = [&](int32_t level, bool fromRewardRow) -> Popup_Referred& {
        // The list of all players is opened through its button, as a player would open it; the
        // lists of single rows are requested directly.
        if (level == Popup_Referred::kAllPlayers) {
            ref->referredButton->onClick.Invoke();
        } else {
            ref->OpenReferredPlayers(level, fromRewardRow);
        }
        auto* list = driver.Find("Popup_Referred(Clone)")->GetComponent<Popup_Referred>();
        // The result is ignored on purpose: a list that should stay empty never meets the
        // condition and runs to the limit of 20000, after which the caller checks the size.
        RunUntil([&] { return !list->referredItemPresentersDictionary.empty(); }, 20000);
        return *list;
    };
    auto& rewardRow = listOf(15, true);
    EXPECT_EQ(rewardRow.referredItemPresentersDictionary.size(), 1u) << "the reward row lists who waits on it";
    rewardRow.Close();
    // The closed list gets time to leave before the next one opens, because listOf finds lists by
    // name and could otherwise pick up the old one.
    driver.Step(0.5);

    struct Case {
        const char* name;
        int32_t level;
        bool listed;
    };
    // Row 15 appears again, now as a normal row: it lists players whose level is 15, so the level
    // 16 player is absent although they wait there for a reward.
    const std::vector<Case> cases{
        {"the normal row of the player's own level", 16, true},
        {"a normal row of another level", 15, false},
        {"all players", Popup_Referred::kAllPlayers, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& list = listOf(c.level, false);
        // The list's own data knows the player even in the case where no item is drawn for them,
        // and their level must still read 16, not the 15 of the reward row.
        EXPECT_EQ(list.invitedUserIDNakamaUserDataDict.at(waiting.userId).Level, 16);
        EXPECT_EQ(list.referredItemPresentersDictionary.size(), c.listed ? 1u : 0u);
        if (c.level == Popup_Referred::kAllPlayers && !list.referredItemPresentersDictionary.empty()) {
            EXPECT_EQ(list.referredItemPresentersDictionary.begin()->second->levelText->text, "۱۶");
        }
        list.Close();
        driver.Step(0.5);
    }
    // The dialog's copy is checked as well, since it is the source for each list opened later.
    EXPECT_EQ(ref->invitedUserIDNakamaUserDataDict.at(waiting.userId).Level, 16);
}

TEST_F(ReferralDialog, TheCodeIsCopiedOncePerOpening) {
    auto& dialog = Open();
    ASSERT_TRUE(driver.Tap("CopyClipboardButton"));
    driver.Frames(2);
    EXPECT_EQ(Application::Shared().ClipboardText(), "me");
    EXPECT_EQ(Toasts(), std::vector<std::string>{"کپی شد!"});
    EXPECT_FALSE(dialog.copyClipboardButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(dialog.copiedTick->ActiveSelf());

    Application::Shared().SetClipboardText("");
    // The first copy hid the button, so its handler is invoked directly. The clipboard was emptied
    // just before; a second copy would put "me" back.
    dialog.copyClipboardButton->onClick.Invoke();
    EXPECT_EQ(Application::Shared().ClipboardText(), "") << "the second copy of the opening does nothing";
}

TEST_F(ReferralDialog, TheInvitationIsTenLinesWithTheInstallLinkAndTheOwnCode) {
    Open();
    ASSERT_TRUE(driver.Tap("InviteButton"));
    driver.Frames(2);
    const auto shared = platform.outbox->Of("share", "ShareText");
    // Must stop the test on failure, because the lines below read shared[0].
    ASSERT_EQ(shared.size(), 1u);
    const std::string link = DeploymentSettings::Shared().referralInstallLinkUrl;
    // Compared as a whole, so spacing counts: each line ends in a carriage return and line feed,
    // and every line after the first begins with a space. The link is read from the settings, so a
    // changed link does not break the test.
    const std::string expected = "Zelmora 🎮\r\n"
                                 " از طریق این لینک بازی رو نصب کن📲 \r\n"
                                 " " + link + " \r\n"
                                 " \r\n"
                                 " این کد معرف من درون بازی هستش: \r\n"
                                 " me\r\n"
                                 " \r\n"
                                 " \r\n"
                                 " بعد از نصب این کد رو وارد کن تا جایزتو بگیری 💯 \r\n"
                                 " یادت باشه که هر چقدر بیشتر بازی کنی و سطحت بالاتر بره من جایزه بیشتری می گیرم 😊✅ \r\n";
    EXPECT_EQ(shared[0].fields["text"], expected);
    EXPECT_EQ(shared[0].fields["subject"], "Zelmora");
    EXPECT_EQ(shared[0].fields["chooserTitle"], "دوستانت رو دعوت کن");
    EXPECT_EQ(Application::Shared().ClipboardText(), expected) << "a desktop leaves the invitation on the clipboard";
    EXPECT_EQ(Toasts(), std::vector<std::string>{Popup_Referral::kInvitationCopiedText});
}

TEST_F(ReferralDialog, AClaimTappedWhileOneIsOnItsWayIsIgnored) {
    auto& newcomer = Invited("newbie", 5);
    ClaimAhead(newcomer.userId, {"reached_level_2"});
    Open();
    // ClaimAhead has already sent a claim of its own, which would otherwise be part of the count
    // below.
    server.ClearCalls();
    // Holding the reply keeps the first claim under way for as long as the test needs, so the
    // second tap is sure to land during it.
    server.Hold("rpc");
    Row(5).claimButton->onClick.Invoke();
    driver.Frames(3);
    Row(5).claimButton->onClick.Invoke();
    driver.Frames(3);
    server.Release("rpc");
    ASSERT_TRUE(RunUntil([&] { return Reveal() != nullptr; }));
    driver.Step(1);
    EXPECT_EQ(RpcCalls(BackendRPCId::RPCIdClaimClaimableReward), 1u);
    // The player's level is 5, so they stay on row 5 after the claim and only the mark goes.
    EXPECT_FALSE(Row(5).isThereAnyUnclaimedReward);
}

TEST_F(ReferralDialog, ASetUpThatMeetsFailuresDrawsWhatItHasAndDropsItsOverlay) {
    auto& newcomer = Invited("newbie", 7);
    ClaimAhead(newcomer.userId, {"reached_level_2"});
    // Both failures are in place before Open, so one set-up meets them together: the check of
    // invited players is refused, and row 5 finds no reward in the configuration. Open still
    // insists on 25 rows and a hidden overlay.
    server.OnRpc(BackendRPCId::RPCIdReferralCheckInvitedPlayers, [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    nakama->claimableRewardDataReferralDictionary.erase("reached_level_5");
    auto& dialog = Open();
    EXPECT_TRUE(Logged("Popup_Referral: the referral checks failed"));
    EXPECT_TRUE(Logged("no \"reached_level_5\" in the referral configuration"));
    EXPECT_FALSE(Row(5).rewardArea->ActiveSelf()) << "row 5 is drawn without its reward";
    ASSERT_TRUE(Row(5).playerPresenters.ContainsKey(newcomer.userId)) << "... with its player";
    EXPECT_FALSE(Row(5).claimButton->GetGameObject().ActiveSelf()) << "... who cannot be claimed there";
    EXPECT_FALSE(dialog.loadingAnimation->IsShown());
}

// Two players through the programme: the newcomer enters my code after their first match, my
// home button lights on the notice, the newcomer reaches level 5 and I claim on rows 2 and 5.
TEST_F(ReferralDialog, ANewcomerEntersMyCodeAndIClaimAsTheyGrow) {
    auto& button = ReferralButton::Build(Ui(driver.Stage()));
    // Stands in for the home screen's wiring: the button does not light by itself here, it redraws
    // when the broker reports the notice.
    client->broker->ReceivedReferralInvited.Add(*this, [&button](const Notification&) { button.UpdateUI(); });
    EXPECT_FALSE(button.animator->GetBool(ReferralButton::Active));

    auto& newcomer = Other("newbie");
    referral.SetLevel(newcomer.userId, 2);  // one match played
    EXPECT_TRUE(Await(newcomer.nakama->ReferralEnterCode("me")).success);
    // The notice reaches this client some time after the newcomer's call returns, hence the wait.
    ASSERT_TRUE(RunUntil([&] { return button.animator->GetBool(ReferralButton::Active); }));

    // The level rises before the dialog opens, so rows 2 and 5 are both earned. The newcomer still
    // sits on row 2, because the lowest unclaimed reward decides the seat.
    referral.SetLevel(newcomer.userId, 5);
    button.button->onClick.Invoke();
    auto* opened = driver.Find("Popup_Referral(Clone)");
    ASSERT_NE(opened, nullptr);
    // The button opened this dialog with its own callback, so Filled is used without Open and
    // callbacks plays no part.
    Filled(*opened->GetComponent<Popup_Referral>());
    driver.Step(2);
    ASSERT_TRUE(Row(2).playerPresenters.ContainsKey(newcomer.userId));
    Row(2).claimButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return Reveal() != nullptr; }));
    driver.Step(1);
    ASSERT_TRUE(Row(5).playerPresenters.ContainsKey(newcomer.userId)) << "after row 2's claim the player waits on row 5";
    // The first reveal has to go before the second claim, or the next wait would find it and end
    // too early.
    Reveal()->Close();
    driver.Step(0.5);
    Row(5).claimButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return Reveal() != nullptr && !Row(5).isThereAnyUnclaimedReward; }));
    EXPECT_TRUE(Row(5).playerPresenters.ContainsKey(newcomer.userId)) << "level 5: the player stays, the mark cleared";
    EXPECT_TRUE(nakama->userRewardsDictionary.at(newcomer.userId).at("reached_level_5").IsClaimed());
    EXPECT_FALSE(button.animator->GetBool(ReferralButton::Active)) << "the dialog's callback refreshed the button";
}

}  // namespace
