// The account dialogs over the whole game against the local game server and its code service:
// the binding from the probe to the link the server records, the switch through the reset to the
// next login by e-mail, and the rename's length, coins and shop.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "home/Panel_Main.h"
#include "framework/settings/PlayerPrefsData.h"
#include "server/NakamaManager.h"
#include "server/Popup_ChangeProfileName.h"
#include "server/Popup_EmailDialog.h"
#include "server/Popup_SetFreeProfileName.h"
#include "tests/framework/ClientTestWorld.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerCodeService.h"
#include "tests/support/TestServerWorld.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

// Port 0 by socket convention asks the system for a free port, so test runs side by side do not
// collide; the fixture then reads the address from the running server. The fixtures folder is
// found under PEMTAR_SOURCE_DIR, or under the working directory when that is unset.
LocalGameServerOptions LocalOptions() {
    const char* source = std::getenv("PEMTAR_SOURCE_DIR");
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = std::filesystem::path(source ? source : ".") / "tools" / "testserver" / "fixtures";
    return options;
}

class AccountOnlineTest : public ::testing::Test {
protected:
    // The shared settings are copied in the initialiser list, before the body overwrites the base
    // URL. In the other order the destructor would restore this test's address and leave it to the
    // tests that follow. The body runs once the server member exists, so its URL can be read.
    AccountOnlineTest() : saved(DeploymentSettings::Shared()) {
        DeploymentSettings::Shared().onlineServicesBaseUrl = local.Server().HttpUrl() + "/";
    }
    ~AccountOnlineTest() override { DeploymentSettings::Shared() = saved; }

    // Starts the game, which logs in by device (or the stored address) and opens the main
    // screen; the e-mail configuration is read as the login's fetch reads it.
    std::shared_ptr<NakamaManager> LogIn() {
        // The game is started once per test. A later call, as after an account switch, only waits
        // for the manager that is current then and returns that one.
        if (!coordinator) coordinator = &client.Start();
        EXPECT_TRUE(RunUntil([&] {
            // The manager is looked up afresh on each pass, because a reset replaces it. While
            // none is found the condition stays false and the wait goes on.
            auto nakama = ServiceLocator::TryFind<NakamaManager>();
            return nakama && nakama->IsConnected && coordinator->PanelIsUp<Panel_Main>();
        })) << "the login did not reach the main screen";
        auto nakama = ServiceLocator::Find<NakamaManager>();
        client.world.Await(nakama->GetEmailVerificationDataConfig());
        return nakama;
    }
    // The limit of 15 makes a condition that never comes true fail the caller's check instead of
    // hanging the suite.
    bool RunUntil(const std::function<bool()>& done) { return client.world.RunFor(15, done); }

    template <typename T>
    T& OpenEmailDialog() {
        auto* dialog = coordinator->OpenPopup<T>(false);
        EXPECT_NE(dialog, nullptr);
        dialog->Setup();
        return *dialog;
    }
    // Types the address and submits it; waits for the dialog's answer.
    void SubmitEmail(Popup_EmailDialog& dialog, const std::string& email) {
        dialog.emailInput->SetText(email);
        // The dialog may close itself while the request runs, so it is watched through a weak
        // reference and its disappearance also ends the wait. Otherwise the wait ends when the
        // flow makes its submit button usable again, which happens both after a message and after
        // a code was sent.
        auto weak = WeakRef(&dialog);
        dialog.SubmitEmail();
        RunUntil([&] { return !weak || (weak->Flow() && weak->Flow()->submitEmailEnabled); });
    }
    [[nodiscard]] static bool AtCodeStep(Popup_EmailDialog& dialog) {
        return dialog.Flow() && dialog.Flow()->CurrentStep() == EmailAccountFlow::Step::Code;
    }
    // Counts what reached the server, not what the client meant to send. The false argument turns
    // parse exceptions off: a body that is not JSON gives a value that is no object and is
    // skipped, and one without an id reads as an empty id.
    [[nodiscard]] size_t RpcCallsOf(const std::string& id) {
        size_t count = 0;
        for (const auto& call : local.Server().CallsOf("rpc")) {
            auto body = nlohmann::json::parse(call.body, nullptr, false);
            if (body.is_object() && body.value("id", "") == id) ++count;
        }
        return count;
    }
    [[nodiscard]] TestServerWorld& World() { return local.Server().World(); }
    [[nodiscard]] TestCodeService& Codes() { return local.CodeService(); }

    // The server is declared before the client, so it is built first and destroyed last; the
    // client never outlives the server it talks to.
    LocalGameServer local{LocalOptions()};
    ClientTestWorld<NetworkTestWorld> client;
    DeploymentSettings saved;
    // Not owned, and null until the first LogIn; the helpers that open dialogs need that login to
    // have run.
    ClientCoordinator* coordinator = nullptr;
};

TEST_F(AccountOnlineTest, BindingProbesSendsAndChecksTheCodeAndLinksTheAddress) {
    auto nakama = LogIn();
    const std::string userId = nakama->NakamaUserId;
    ASSERT_FALSE(userId.empty());
    TestAccount other;
    other.email = "taken@example.com";
    // The probe counts a login made with another password as none, so the other account needs the
    // game's own password for its address to be found taken.
    other.password = NakamaManager::Password();
    World().AddAccount(other);

    auto& dialog = OpenEmailDialog<Popup_SuggestEmail>();
    // The dialog shows its digits converted, so the expected amount goes through the same
    // conversion; a plain "x1000" would not match.
    EXPECT_EQ(dialog.emailRewardAmount->text, "x" + GameExtensions::ToFixFarsi("1000", false, true));

    // An address another account logs in with is refused before any code is asked for.
    SubmitEmail(dialog, "taken@example.com");
    EXPECT_EQ(dialog.emailInputErrorText->text, "این ایمیل قبلا ثبت شده.");
    EXPECT_TRUE(Codes().Requests().empty());

    SubmitEmail(dialog, "new.player@example.com");
    ASSERT_TRUE(AtCodeStep(dialog));
    // The code is read from the code service's record of the address, which takes the place of the
    // player opening the mail.
    const std::string code = Codes().CodeOf("new.player@example.com");
    ASSERT_FALSE(code.empty());
    dialog.otpInput->SetText(code);
    dialog.VerifyEmail();
    // The dialog closing is the sign that the link has finished, so the server's account is read
    // only after it.
    ASSERT_TRUE(RunUntil([&] { return !coordinator->PopupIsUp<Popup_SuggestEmail>(); }));
    EXPECT_EQ(World().Account(userId)->email, "new.player@example.com");
    EXPECT_TRUE(coordinator->PanelIsUp<Panel_Main>());
    // The stored address follows the account at the next read of it.
    client.world.Await(nakama->GetSelfNakamaUserData());
    EXPECT_EQ(PlayerPrefsData::EmailAddress(), "new.player@example.com");
}

TEST_F(AccountOnlineTest, TheSwitchStoresTheAddressResetsTheServicesAndTheNextLoginIsByEMail) {
    auto first = LogIn();
    TestAccount moved;
    moved.email = "moved@example.com";
    moved.password = NakamaManager::Password();
    moved.displayName = "بازیکن قدیمی";
    const std::string movedId = World().AddAccount(moved);
    // Guards the test itself: if the device login already led to the account to move to, the later
    // id check would prove nothing.
    ASSERT_NE(first->NakamaUserId, movedId);

    auto& dialog = OpenEmailDialog<Popup_EmailLogin>();
    SubmitEmail(dialog, "nobody@example.com");
    EXPECT_EQ(dialog.emailInputErrorText->text, "حساب کاربری ای با این ایمیل وجود نداره!");
    SubmitEmail(dialog, "moved@example.com");
    ASSERT_TRUE(AtCodeStep(dialog));
    dialog.otpInput->SetText(Codes().CodeOf("moved@example.com"));
    dialog.VerifyEmail();

    // The reset shows as another manager object. The variable first still holds the old one, so
    // its memory cannot be given to the new manager and comparing the pointers is reliable.
    ASSERT_TRUE(RunUntil([&] {
        auto nakama = ServiceLocator::TryFind<NakamaManager>();
        return nakama && nakama != first && nakama->IsConnected;
    }));
    EXPECT_EQ(PlayerPrefsData::EmailAddress(), "moved@example.com");
    // The coordinator is already set, so this starts nothing: it waits for the main screen under
    // the new manager.
    auto second = LogIn();
    EXPECT_EQ(second->NakamaUserId, movedId);
    ASSERT_TRUE(second->selfNakamaUserData);
    EXPECT_EQ(second->selfNakamaUserData->DisplayName, "بازیکن قدیمی");
    EXPECT_FALSE(coordinator->PopupIsUp<Popup_EmailLogin>());

    // Switching to the address in use is refused without a request.
    const size_t requests = Codes().Requests().size();
    auto& again = OpenEmailDialog<Popup_EmailLogin>();
    SubmitEmail(again, "moved@example.com");
    EXPECT_EQ(again.emailInputErrorText->text, "از این ایمیل همین الان داری استفاده میکنی!");
    // Compared with the count taken just before the attempt, not with zero, because the switch
    // above has already left a request in the record.
    EXPECT_EQ(Codes().Requests().size(), requests);
}

TEST_F(AccountOnlineTest, RenameTakesOneToFifteenUnitsAndTenThousandCoinsOrLeadsToTheShop) {
    auto nakama = LogIn();
    // Gives back a weak reference, because the dialog can go away by itself while the test still
    // holds the variable, as it does on the way to the shop.
    auto open = [&] {
        auto* dialog = coordinator->OpenPopup<Popup_ChangeProfileName>(true);
        EXPECT_NE(dialog, nullptr);
        dialog->Setup([](const std::string&) {});
        return WeakRef(dialog);
    };

    auto dialog = open();
    struct Length {
        const char* name;
        std::string text;
        bool enabled;
    };
    // The limit counts UTF-16 units and not bytes: the fifteen Persian letters take 30 bytes in
    // UTF-8 and still pass, while sixteen plain letters fail.
    for (const auto& c : std::vector<Length>{{"empty", "", false},
                                             {"fifteen", std::string(15, 'a'), true},
                                             {"sixteen", std::string(16, 'a'), false},
                                             {"fifteen Persian letters", "ابپتثجچحخدذرزژس", true}}) {
        SCOPED_TRACE(c.name);
        dialog->profileTextIF->SetText(c.text);
        EXPECT_EQ(dialog->submitButton->IsInteractable(), c.enabled);
    }
    dialog->Close();
    // Gives the closed dialog a moment to go before another of the same type is opened.
    client.world.RunFor(0.2);

    // The free rename is used: 9,999 coins go to the shop and nothing is sent.
    nakama->IsChangeDisplayNameFreeUsed = true;
    nakama->Wallet->Coins = 9999;
    dialog = open();
    dialog->profileTextIF->SetText("نام تازه");
    dialog->Submit();
    ASSERT_TRUE(RunUntil([&] {
        // The main screen must be on top as well as open, so the wait also covers the dialog
        // getting out of the way.
        auto [onTop, main] = coordinator->GetIfPanelIsUp<Panel_Main>(1);
        return onTop && main && main->CurrentTab() == 4;
    }));
    EXPECT_FALSE(coordinator->PopupIsUp<Popup_ChangeProfileName>());
    EXPECT_EQ(RpcCallsOf("change_display_name"), 0u);

    // 10,000 coins send the name, exactly as typed.
    nakama->Wallet->Coins = 10000;
    // The dialog's callback writes into this string by reference, so it is declared ahead of the
    // dialog; a non-empty value marks the finished rename.
    std::string shown;
    auto* paid = coordinator->OpenPopup<Popup_ChangeProfileName>(true);
    paid->Setup([&](const std::string& name) { shown = name; });
    // The five characters a"b\c include a quote and a backslash, which would break a JSON payload
    // joined by hand. Getting them back unchanged from the server shows that they are escaped on
    // the way.
    const std::string name = "a\"b\\c";
    paid->profileTextIF->SetText(name);
    paid->Submit();
    ASSERT_TRUE(RunUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, name);
    // The count covers the whole test, so exactly one also confirms that the attempt with 9,999
    // coins sent nothing late.
    EXPECT_EQ(RpcCallsOf("change_display_name"), 1u);
    EXPECT_EQ(World().Account(nakama->NakamaUserId)->displayName, name);
    EXPECT_EQ(nakama->selfNakamaUserData->DisplayName, name);
}

TEST_F(AccountOnlineTest, ARefusedNameShowsTheMessageAndTheButtonWaitsForAnEdit) {
    auto nakama = LogIn();
    nakama->IsChangeDisplayNameFreeUsed = false;  // the free path: no coin test
    // With no coins a paid rename would lead to the shop, so a reply from the server shows that
    // the wallet was not asked.
    nakama->Wallet->Coins = 0;
    auto* dialog = coordinator->OpenPopup<Popup_ChangeProfileName>(true);
    dialog->Setup([](const std::string&) { ADD_FAILURE() << "a refused name is not shown"; });
    dialog->profileTextIF->SetText("بازیکن");
    // The call itself succeeds and the refusal stands in the payload as a false status, so the
    // dialog has to read the body and cannot rely on the call failing. The handler is set before
    // Submit so that it answers this request.
    local.Server().OnRpc("change_display_name", [](const TestRpcCall&) {
        return TestRpcReply::Ok(R"({"status": false, "code": 409, "message": "name taken"})");
    });
    dialog->Submit();
    ASSERT_TRUE(RunUntil([&] { return !dialog->errorMsgText->text.empty(); }));
    EXPECT_EQ(dialog->errorMsgText->text, "اسم وارد شده قابل قبول نیست، دوباره تلاش کن");
    EXPECT_TRUE(coordinator->PopupIsUp<Popup_ChangeProfileName>());
    // The refused text is still in the field; the button stays off so the same name is not sent
    // again, and any change of text, as below, turns it on.
    EXPECT_FALSE(dialog->submitButton->IsInteractable());
    dialog->profileTextIF->SetText("دیگری");
    EXPECT_TRUE(dialog->submitButton->IsInteractable());
}

// A new account has no display name: the main screen shows the stand-in and asks for a name over
// everything else, with no way round it; a refused name keeps the dialog, an accepted one is
// what the server and the top bar hold.
TEST_F(AccountOnlineTest, ANewAccountChoosesItsNameBeforeItsFirstMatch) {
    auto nakama = LogIn();
    ASSERT_TRUE(RunUntil([&] { return coordinator->PopupIsUp<Popup_SetFreeProfileName>(); }));
    auto [onTop, main] = coordinator->GetIfPanelIsUp<Panel_Main>(1);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->nameText->text, NakamaUserData::kNamelessDisplayName);
    // The cast gives null if a dialog of another type is the current one, so this checks the order
    // of the dialogs and not only that the name dialog is open.
    auto* dialog = dynamic_cast<Popup_SetFreeProfileName*>(coordinator->currentPopup());
    ASSERT_NE(dialog, nullptr) << "the name dialog stands over the other opening dialogs";
    EXPECT_FALSE(dialog->closeButton->ActiveInHierarchy());
    EXPECT_FALSE(dialog->submitNameButton->IsInteractable());

    // The server refuses "بازیکن" as taken and accepts any other name.
    local.Server().OnRpc("change_display_name", [this](const TestRpcCall& call) {
        const auto name = nlohmann::json::parse(call.payload).value("display_name", "");
        if (name == "بازیکن") return TestRpcReply::Ok(R"({"status": false, "code": 409, "message": "name taken"})");
        // This handler answers the call itself, so it also has to write the accepted name into the
        // account; the server check at the end reads it from there.
        World().EditAccount(call.userId, [&](TestAccount& account) { account.displayName = name; });
        return TestRpcReply::Ok(R"({"status": true})");
    });
    dialog->profileNameInput->SetText("بازیکن");
    ASSERT_TRUE(dialog->submitNameButton->IsInteractable());
    // Invoking the click goes through the button's own wiring, where the other rename tests call
    // Submit directly.
    dialog->submitNameButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return !dialog->profileNameInputErrorText->text.empty(); }));
    EXPECT_EQ(dialog->profileNameInputErrorText->text, "اسم وارد شده قابل قبول نیست، دوباره تلاش کن");
    EXPECT_TRUE(coordinator->PopupIsUp<Popup_SetFreeProfileName>());
    EXPECT_FALSE(dialog->submitNameButton->IsInteractable());

    // The same dialog object is used again, since the refusal did not close it; the edit is what
    // makes its button usable.
    dialog->profileNameInput->SetText("سارا");
    dialog->submitNameButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return !coordinator->PopupIsUp<Popup_SetFreeProfileName>(); }));
    EXPECT_EQ(World().Account(nakama->NakamaUserId)->displayName, "سارا");
    // The label is waited for separately, because the dialog may close before the top bar has
    // taken over the new name.
    ASSERT_TRUE(RunUntil([&] { return main->nameText->text == "سارا"; }));
}

}  // namespace
