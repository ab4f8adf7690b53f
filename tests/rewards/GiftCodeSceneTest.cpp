// The gift-code dialog against the test server: what is sent (exactly as typed, nothing when
// empty, once while a redemption is on its way), the error line for each refusal, and the
// reward reveal in its place on success, with the dialog below it left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/widgets/LoadingAnimation.h"
#include "rewards/Popup_GiftCode.h"
#include "tests/rewards/FreeRewardsWorld.h"

namespace {

// Counts how often the dialog's OK action runs, so a test can tell a press that was acted on from
// one that was ignored.
struct GiftCodeWorld : FreeRewardsWorld {
    int actions = 0;

    // The action captures this world, so the dialog must not run it after the world is gone. With
    // overAnother set, the dialog below stays open.
    Popup_GiftCode& Open(bool overAnother = false) {
        auto& dialog = driver.OpenDialog<Popup_GiftCode>(overAnother);
        dialog.Setup([this] { ++actions; });
        return dialog;
    }
    // Types the code and presses OK, then waits for the answer. A success replaces the dialog
    // with the reveal, so the wait holds it weakly.
    void Redeem(Popup_GiftCode& dialog, const std::string& code) {
        dialog.giftCodeInputText->SetText(code);
        // On success the entry is destroyed while the wait is still polling, so a plain reference
        // would dangle. The wait ends when the entry is gone or is no longer redeeming. A failed
        // ASSERT here leaves only this helper, and the calling test carries on to its own checks.
        const WeakRef<Popup_GiftCode> entry(&dialog);
        ASSERT_TRUE(TapIn(dialog, "OkButton"));
        ASSERT_TRUE(RunUntil([&] { return !entry || !entry->IsRedeeming(); }));
        Settle(4);
    }
    [[nodiscard]] std::string Error(const Popup_GiftCode& dialog) const { return dialog.errorText->text; }
};

}  // namespace

TEST(GiftCodeSceneTest, AnEmptyEntrySendsNothingAndRunsNoAction) {
    GiftCodeWorld world;
    auto& dialog = world.Open();
    ASSERT_TRUE(world.TapIn(dialog, "OkButton"));
    // The frames give a call sent by mistake time to reach the server before the count is read.
    world.Settle();
    EXPECT_EQ(world.Procedures("gift_code_redeem"), 0u);
    EXPECT_EQ(world.actions, 0);
    EXPECT_EQ(world.Error(dialog), "");
}

TEST(GiftCodeSceneTest, TheCodeArrivesAsTyped) {
    GiftCodeWorld world;
    auto& dialog = world.Open();
    // The test server refuses all three codes, so the same dialog stays open for the whole loop.
    // Two spaces are not an empty entry and are sent.
    for (const std::string& code : {std::string(R"(a"b\c)"), std::string("  "), std::string(" WELCOME ")}) {
        SCOPED_TRACE(code);
        world.Redeem(dialog, code);
        ASSERT_FALSE(world.rewards.CodesReceived().empty());
        EXPECT_EQ(world.rewards.CodesReceived().back(), code) << "not trimmed, quotes and backslashes kept";
        EXPECT_EQ(world.Error(dialog), Popup_GiftCode::kInvalidText);
    }
    // The action runs once for each of the three codes, so a refused redemption runs it too.
    EXPECT_EQ(world.actions, 3);
}

TEST(GiftCodeSceneTest, EachRefusalShowsItsTextAndTheDialogStays) {
    struct Case {
        const char* name;
        std::string code;
        std::string reply;  // the server's reply; empty: the test server's own
        const char* text;
    };
    // An empty reply keeps the test server's own answer. A refusal without a code shows the same
    // text as an unknown code, and a null list shows the general error although its status is
    // true, since nothing can be revealed.
    const Case cases[] = {
        {"unknown code", "NOPE", "", Popup_GiftCode::kInvalidText},
        {"used once already by the player", "WELCOME", "", Popup_GiftCode::kUsedText},
        {"a server error", "X", R"({"status": false, "code": 500})", Popup_GiftCode::kErrorText},
        {"a refusal without a code", "X", R"({"status": false})", Popup_GiftCode::kInvalidText},
        {"a redeemed code with a null list", "X", R"({"status": true, "message": null})", Popup_GiftCode::kErrorText},
        {"a redeemed code with a null list as text", "X", R"({"status": true, "message": "null"})",
         Popup_GiftCode::kErrorText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case keeps a replaced reply or a used code from reaching the next one.
        GiftCodeWorld world;
        if (!c.reply.empty()) {
            world.server.OnRpc("gift_code_redeem", [reply = c.reply](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
        }
        // The case is picked by its name, so renaming it would skip the first redemption. That
        // first one succeeds, and its reveal is closed so that the second attempt at the same code
        // is refused.
        if (std::string(c.name).find("used once") != std::string::npos) {
            auto& first = world.Open();
            world.Redeem(first, c.code);
            ASSERT_NE(world.Up<Popup_Reward>(), nullptr);
            world.Up<Popup_Reward>()->Close();
            world.Settle();
        }
        auto& dialog = world.Open();
        // Text left from before shows that the refusal replaces the line and does not merely fill
        // an empty one.
        dialog.errorText->text = "an earlier error";
        world.Redeem(dialog, c.code);
        EXPECT_EQ(world.Error(dialog), c.text);
        EXPECT_EQ(world.Up<Popup_GiftCode>(), &dialog);
        EXPECT_EQ(world.Up<Popup_Reward>(), nullptr);
    }
}

TEST(GiftCodeSceneTest, AFailedCallChangesNothingAndLeavesTheDialogUsable) {
    // The empty string makes the call itself fail. The other two arrive with a true status but
    // without a list that can be read, so they are treated like a failed call and not like a
    // refusal.
    for (const std::string& reply : {std::string(), std::string(R"({"status": true})"), std::string(R"({"status": true, "message": {"a": 1}})")}) {
        SCOPED_TRACE(reply.empty() ? "the call fails" : reply);
        GiftCodeWorld world;
        world.server.OnRpc("gift_code_redeem", [reply](const TestRpcCall&) {
            return reply.empty() ? TestRpcReply::Fail("boom") : TestRpcReply::Ok(reply);
        });
        auto& dialog = world.Open();
        // Unlike a refusal, a failed call must leave the error line as it was.
        dialog.errorText->text = "kept";
        world.Redeem(dialog, "CODE");
        EXPECT_EQ(world.Error(dialog), "kept");
        EXPECT_FALSE(dialog.loadingAnimation->IsShown()) << "the overlay is gone";
        world.Redeem(dialog, "CODE");
        // One call comes from each Redeem. The second is sent only if the failure also ended the
        // redeeming state, which otherwise blocks further presses.
        EXPECT_EQ(world.Procedures("gift_code_redeem"), 2u) << "a second press sends again";
    }
}

TEST(GiftCodeSceneTest, ASecondOkWhileRedeemingSendsNothing) {
    GiftCodeWorld world;
    auto& dialog = world.Open();
    dialog.giftCodeInputText->SetText("NOPE");
    // The clicks are called directly with no frame between them, so no answer can be handled
    // before the second. The redeeming state therefore has to be set within the first click
    // itself.
    dialog.OkButtonClick();
    dialog.OkButtonClick();
    ASSERT_TRUE(world.RunUntil([&] { return !dialog.IsRedeeming(); }));
    world.Settle();
    EXPECT_EQ(world.Procedures("gift_code_redeem"), 1u);
    EXPECT_EQ(world.actions, 1);
}

TEST(GiftCodeSceneTest, SuccessRevealsTheRewardsInTheDialogsPlaceAndReloads) {
    GiftCodeWorld world;
    auto& hub = world.driver.OpenDialog<Popup_Message>();
    hub.Setup("هدیه‌ها", "");
    // Opened over the message dialog, so the reveal has to replace only the top one.
    auto& dialog = world.Open(true);
    world.Redeem(dialog, "FRAME");
    auto* reveal = world.Up<Popup_Reward>();
    ASSERT_NE(reveal, nullptr);
    ASSERT_EQ(reveal->virtualCurrencys.size(), 1u);
    // The reward is a cosmetic and not an amount of currency, so it is told by its name.
    EXPECT_EQ(reveal->virtualCurrencys.front().Name.value_or(""), "cosmetic_frame_gold");
    EXPECT_FALSE(reveal->isWalletUpdated);
    EXPECT_EQ(world.Up<Popup_GiftCode>(), nullptr) << "the reveal took the entry's place";
    EXPECT_EQ(world.Up<Popup_Message>(), &hub) << "the dialog below stays";

    reveal->Close();
    // The owned list comes from the server, so it is polled after the close instead of being
    // checked at once.
    ASSERT_TRUE(world.RunUntil([&] {
        const auto& owned = world.nakama->ownedInventoryItemList;
        return std::find(owned.begin(), owned.end(), "cosmetic_frame_gold") != owned.end();
    })) << "the owned cosmetics were read again";
}

TEST(GiftCodeSceneTest, AnalyticsCarryATagOfTheCodeNotTheCode) {
    GiftCodeWorld world;
    // The second code holds a colon, the separator of the event's parts. Put in as typed it would
    // add a third colon and shift the parts; the hash keeps the count at two, and the two empty
    // arguments add none.
    for (const std::string& code : {std::string("WELCOME"), std::string("A:B")}) {
        SCOPED_TRACE(code);
        auto& dialog = world.Open();
        world.Redeem(dialog, code);
        ASSERT_NE(world.Up<Popup_Reward>(), nullptr);
        // The expected id is built from the hash of the exact text typed, so it matches only if
        // the dialog hashes the code unchanged.
        const std::string id = BIManager::DesignEventId("GiftCode", "CodeEntered", GameExtensions::ShortHashString(code), "", "");
        EXPECT_EQ(std::count(id.begin(), id.end(), ':'), 2) << "three parts whatever the code holds";
        EXPECT_TRUE(world.console.Contains("GameAnalyticsDesign: " + id));
        EXPECT_FALSE(world.console.Contains("CodeEntered:" + code));
        EXPECT_TRUE(world.console.Contains("ItemType: GiftCode"));
        // The reveal is closed before the next code, so that the next lookup cannot find this one.
        world.Up<Popup_Reward>()->Close();
        world.Settle();
    }
}

TEST(GiftCodeSceneTest, TheSettingsButtonOpensTheEntryInTheSettingsPlace) {
    GiftCodeWorld world;
    world.driver.OpenDialog<Popup_Setting>().Setup(Popup_Setting::SettingType::MainPanel);
    world.Settle(4);
    ASSERT_TRUE(world.driver.Tap("EnterGiftCodeButton"));
    world.Settle(4);
    auto* dialog = world.Up<Popup_GiftCode>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(world.Up<Popup_Setting>(), nullptr);
    // No action is set on this path, so the dialog cannot count on having one when OK is pressed.
    EXPECT_FALSE(dialog->onButtonOKClick) << "opened with no action";
}
