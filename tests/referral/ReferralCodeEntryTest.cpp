// The code entry against the test server: its checks in their order, one press at a time, and
// a taken code's friend request, toast and reveal; and the home button, lit while reward notices
// are held and never offline.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/Ui.h"
#include "referral/Popup_EnterReferralCode.h"
#include "referral/ReferralButton.h"
#include "server/BackendRPCId.h"
#include "tests/referral/ReferralWorld.h"

namespace {

using P = Popup_EnterReferralCode;

// "me" is the newcomer here; the inviter's code is their username, "1234".
struct ReferralCodeEntry : ReferralWorld {
    // The inviter is a client held by the world, which as a base is ready before this reference is
    // bound. The calls recorded so far come from signing in and are dropped, so a test counts only
    // what its dialog sends.
    ReferralCodeEntry() : inviter(Other("1234")) {
        driver.RegisterAssetServices();
        driver.Coordinator().SwitchClientState(PemtarClientState::Online);
        server.ClearCalls();
    }

    // Keeps a weak reference beside the dialog it returns. Once the dialog may have closed itself,
    // a test must ask `ref` and no longer use the returned reference.
    P& Open() {
        auto& dialog = driver.OpenDialog<P>();
        dialog.Setup();
        ref = WeakRef(&dialog);
        return dialog;
    }
    // Calls the click handler directly, so a second press gets through even while the first is
    // still being handled.
    void Press(P& dialog, const std::string& typed) {
        dialog.referralCodeInputText->SetText(typed);
        dialog.OkButtonClick();
    }
    // Collects the codes that reached the server, in the order sent. Each recorded body is an
    // envelope whose payload is itself JSON text, so it is parsed twice.
    std::vector<std::string> SentCodes() {
        std::vector<std::string> codes;
        for (const auto& call : server.CallsOf("rpc")) {
            const auto rpc = nlohmann::json::parse(call.body, nullptr, false);
            // The object test has to come first: `value` throws on anything that is not an object,
            // including the discarded result of a failed parse.
            if (!rpc.is_object() || rpc.value("id", std::string()) != BackendRPCId::RPCIdReferralEnterCode) continue;
            const auto payload = nlohmann::json::parse(rpc.value("payload", std::string()), nullptr, false);
            codes.push_back(payload.value("referral_code", std::string()));
        }
        return codes;
    }
    // Gives null until the reveal is on the stage, so it can serve as a wait condition as well as
    // an accessor.
    Popup_Reward* Reveal() {
        auto* found = driver.Find("Popup_Reward(Clone)");
        return found ? found->GetComponent<Popup_Reward>() : nullptr;
    }

    PartyTestClient& inviter;
    WeakRef<P> ref;
};

TEST_F(ReferralCodeEntry, EachCheckHasItsTextAndOnlyAWellFormedNewCodeReachesTheServer) {
    struct Case {
        const char* name;
        std::string typed;
        bool hasInviter;
        const char* text;
        bool sent;
    };
    // Only the last case passes the dialog's own checks, so it alone costs a call, and its text
    // follows the server's refusal. The eleven digits are all valid, but 12345678901 is above
    // 2147483647.
    const std::vector<Case> cases{
        {"nothing typed", "", false, P::kEmptyText, false},
        {"letters", "12ab", false, P::kNotANumberText, false},
        {"eleven digits, beyond 32 bits", "12345678901", false, P::kNotANumberText, false},
        {"Persian digits", "۱۲۳۴", false, P::kNotANumberText, false},
        {"a player who has an inviter", "1234", true, P::kAlreadyInvitedText, false},
        {"a code of nobody", "98765", false, P::kRefusedText, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below covers a single press.
        server.ClearCalls();
        nakama->selfNakamaUserData->InviterUserID = c.hasInviter ? inviter.userId : "";
        auto& dialog = Open();
        Press(dialog, c.typed);
        // The flag drops when the press has been dealt with, whether a local check stopped it or
        // the server's answer had to come back first.
        ASSERT_TRUE(RunUntil([&] { return !dialog.isButtonClicked; }));
        EXPECT_EQ(dialog.errorText->text, c.text);
        EXPECT_EQ(SentCodes().size(), c.sent ? 1u : 0u);
        // The dialog is closed and given half a second to go before the next case opens another.
        dialog.Close();
        driver.Step(0.5);
    }
}

TEST_F(ReferralCodeEntry, TheLimitsOfAWholeThirtyTwoBitNumber) {
    struct Case {
        const char* name;
        const char* text;
        bool number;
    };
    // Blanks around the number and a leading sign are accepted, as long as digits follow in one
    // piece. The range runs from -2147483648 to 2147483647, and one more is already no number.
    const std::vector<Case> cases{
        {"blanks around", " \t1234 ", true},      {"a sign", "+42", true},
        {"the lowest", "-2147483648", true},       {"the highest", "2147483647", true},
        {"one past the highest", "2147483648", false}, {"a sign alone", "-", false},
        {"blanks alone", "   ", false},             {"a blank inside", "12 34", false},
        {"a decimal point", "12.0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(P::ReadsAsInt32(c.text), c.number);
    }
}

TEST_F(ReferralCodeEntry, ATakenCodeBefriendsTheInviterAndRevealsTheRewardForEnteringIt) {
    auto& dialog = Open();
    Press(dialog, " 1234 ");
    // The reveal is the last thing to appear, so the link, the toast and the friend request can be
    // checked without further waiting.
    ASSERT_TRUE(RunUntil([&] { return Reveal() != nullptr; }));
    EXPECT_EQ(SentCodes(), std::vector<std::string>{" 1234 "}) << "sent as typed, blanks and all";
    EXPECT_EQ(nakama->selfNakamaUserData->InviterUserID, inviter.userId);
    EXPECT_EQ(Toasts(), std::vector<std::string>{P::kFriendRequestSentText});
    EXPECT_FALSE(server.CallsOf("POST /v2/friend").empty());
    // The reveal shows what the configuration lists for entering a code.
    EXPECT_EQ(Reveal()->virtualCurrencys, nakama->claimableRewardDataReferralDictionary.at("reward_invited").Rewards);
    EXPECT_TRUE(Reveal()->isWalletUpdated);
    driver.Step(0.5);
    EXPECT_FALSE(ref) << "the reveal took the dialog's place";

    // Accounts have already been read by now, so the count is taken just before closing: only a
    // further read proves that closing the reveal refreshes the account.
    const size_t reads = server.CallsOf("GET /v2/account").size();
    Reveal()->Close();
    ASSERT_TRUE(RunUntil([&] { return server.CallsOf("GET /v2/account").size() > reads; }));
}

TEST_F(ReferralCodeEntry, TwoQuickPressesSendOneCode) {
    auto& dialog = Open();
    // Holding the answer keeps the first code under way while the second press arrives. Without it
    // the first might be finished within two frames, and the second press would prove nothing.
    server.Hold("rpc");
    Press(dialog, "1234");
    driver.Frames(2);
    Press(dialog, "1234");
    driver.Frames(2);
    server.Release("rpc");
    ASSERT_TRUE(RunUntil([&] { return Reveal() != nullptr; }));
    EXPECT_EQ(SentCodes().size(), 1u);
}

TEST_F(ReferralCodeEntry, AMissingRewardForEnteringACodeSkipsTheRevealWithALogLine) {
    // Removed on the client only, so the server still accepts and links the code.
    nakama->claimableRewardDataReferralDictionary.erase("reward_invited");
    auto& dialog = Open();
    Press(dialog, "1234");
    ASSERT_TRUE(RunUntil([&] { return !ref; }));
    // The extra half second gives a late reveal time to appear, so its absence below is not just a
    // matter of looking too early.
    driver.Step(0.5);
    EXPECT_EQ(Reveal(), nullptr);
    EXPECT_TRUE(Logged("nothing to reveal"));
    EXPECT_EQ(nakama->selfNakamaUserData->InviterUserID, inviter.userId);
}

TEST_F(ReferralCodeEntry, TheHomeButtonLightsWhileRewardNoticesAreHeldAndNeverOffline) {
    struct Case {
        const char* name;
        bool online;
        bool notice;
        bool lit;
    };
    const std::vector<Case> cases{
        {"online with a notice", true, true, true},
        {"online without one", true, false, false},
        {"offline with a notice", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The state and the notices are set before the button is built, and one frame then lets it
        // take them up.
        driver.Coordinator().SwitchClientState(c.online ? PemtarClientState::Online : PemtarClientState::Offline);
        nakama->referralClaimableRewardsNotifications.clear();
        if (c.notice) nakama->referralClaimableRewardsNotifications.push_back(Notification{"n", "", "{}", 1002});
        // The case's name makes each button's name unique, as the buttons of earlier cases are not
        // removed here.
        auto& button = ReferralButton::Build(Ui(driver.Stage()), std::string("ReferralButton_") + c.name);
        driver.Frames(1);
        EXPECT_EQ(button.animator->GetBool(ReferralButton::Active), c.lit);
        button.button->onClick.Invoke();
        driver.Frames(1);
        // What a tap opens depends only on the connection, not on whether a notice is held.
        const char* opened = c.online ? "Popup_Referral(Clone)" : "Popup_ConnectionFailed(Clone)";
        EXPECT_NE(driver.Find(opened), nullptr) << opened;
        // Without this the second case would find the referral dialog left open by the first and
        // pass whatever its own tap did.
        driver.Coordinator().CloseAllPopup();
        driver.Step(0.5);
    }
}

}  // namespace
