// The add-friend page against the test server: the friend code's digits sent as ASCII, the
// empty code, a refused code, a request by code that returns to the friends tab, the suggestion
// rows newest first with their add button, a full friends list, and the empty notice.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/toasts/ToastMsg.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/widgets/TemplateBuilders.h"
#include "social/Panel_AddFriend.h"
#include "tests/social/ProfileWorld.h"

namespace {

// The main screen as the coordinator opens it: it remembers the tab it was landed on.
class RecordingMainScreen final : public MainScreenPanel {
public:
    // Static because the coordinator builds the screen from a template and the test holds no
    // pointer to it. The list outlives a test, so a test that reads it clears it first.
    static inline std::vector<MainScreenTab> landed;
    Task<void> Setup() override { co_return; }
    Task<void> SetupOffline() override { co_return; }
    void LandOn(MainScreenTab tab) override { landed.push_back(tab); }
    void InventorySwitchTabs(InventoryItemType) override {}
    void BackButton() override {}
};

// Suggestions are stored before Open, because the page has its rows by the time Setup completes.
// Members are built in the order written: platform needs the driver's data path and world needs
// the driver, so the driver stands before both and is destroyed after them.
struct AddFriend : ::testing::Test {
    // A stored suggestion: a player met in a match.
    std::string Suggest(const std::string& name) {
        const std::string id = world.Player(name);
        world.nakama->AddSuggestionsFriend(id, NakamaUserData(id, name, name, "cosmetic_avatar_default", 4));
        return id;
    }
    Panel_AddFriend& Open() {
        auto& page = driver.OpenScreen<Panel_AddFriend>();
        auto setting = page.Setup();
        // An ASSERT cannot be used in a function that returns a value, so a timeout is recorded
        // here and the helper goes on.
        EXPECT_TRUE(world.RunUntil([&] { return setting.IsCompleted(); }));
        setting.GetResult();
        return page;
    }
    void SendCode(const std::string& code) {
        driver.Get<InputField>("InputText").SetText(code);
        // A failed ASSERT leaves this helper, not the test that called it.
        ASSERT_TRUE(driver.Tap("AddFriendButton"));
    }
    std::vector<std::string> Rows(Panel_AddFriend& page) {
        std::vector<std::string> names;
        auto& content = *page.suggestionsParent;
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            auto* row = content.GetChild(i)->GetComponent<FriendSugestionItemPresenter>();
            // A row on its way out can still be a child of the list, so rows being destroyed are
            // skipped. A missing user name reads as an empty string.
            if (row && !row->GetGameObject().IsDestroying()) names.push_back(row->nakamaUserData.Username.value_or(""));
        }
        return names;
    }
    // Counts all friend requests since the server started, so a test that has already sent one
    // compares with an earlier count.
    size_t Requests() const { return world.server.CallsOf("POST /v2/friend").size(); }
    // Gives an empty string when no toast is up, which lets a test compare with "" to show that
    // none appeared.
    std::string ToastText() {
        auto* toast = driver.Find("ToastMsg(Clone)");
        auto* msg = toast ? toast->GetComponent<ToastMsg>() : nullptr;
        return msg && msg->text ? msg->text->text : std::string();
    }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    ProfileWorld world{driver};
};

TEST_F(AddFriend, ArabicIndicAndPersianDigitsBecomeAsciiAndNothingElseChanges) {
    struct Case {
        const char* name;
        std::string typed, sent;
    };
    const std::vector<Case> cases{
        {"Persian digits", "۱۲۳۴", "1234"},
        {"Arabic-Indic digits", "٠١٩", "019"},
        {"mixed with ASCII and letters", "ali۱2٣", "ali123"},
        {"blanks kept", " ۵ ", " 5 "},
        {"other Persian letters kept", "سارا۷", "سارا7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both digit sets take two bytes a digit in UTF-8, as Persian letters do, so whole
        // characters must be matched. In "ali۱2٣" the Persian 1 and the Arabic-Indic 3 change, the
        // ASCII 2 stays, and the result is "ali123".
        EXPECT_EQ(Panel_AddFriend::NormaliseDigits(c.typed), c.sent);
    }
}

TEST_F(AddFriend, ACodeInPersianDigitsSendsTheRequestAndReturnsToTheFriendsTab) {
    RecordingMainScreen::landed.clear();
    // Registered before the request is sent, so that the coordinator builds the recording screen
    // when the page returns.
    driver.Catalogue().RegisterTemplate(MainScreenPanel::kTemplateKey, [](GameObject& root) {
        detail::BuildScreenRoot(root);
        root.AddComponent<RecordingMainScreen>();
    });
    // The player's name is in ASCII digits, so the Persian code can find them only after it has
    // been converted.
    const std::string friendId = world.Player("1234");
    Open();
    SendCode("۱۲۳۴");
    ASSERT_TRUE(world.RunUntil([&] { return world.server.World().FriendState(world.me, friendId) == 1; }));
    // The server's state can change before the page has handled the reply, so the landing is
    // waited for separately.
    ASSERT_TRUE(world.RunUntil([&] { return !RecordingMainScreen::landed.empty(); }));
    EXPECT_EQ(RecordingMainScreen::landed, (std::vector<MainScreenTab>{MainScreenTab::Friends}));
    EXPECT_TRUE(driver.Coordinator().MainScreenIsUp());
    EXPECT_FALSE(driver.Coordinator().PanelIsUp<Panel_AddFriend>());
    EXPECT_EQ(ToastText(), GameExtensions::ToFixFarsi(Panel_AddFriend::kRequestSentToast));
    EXPECT_EQ(platform.DesignIds().back(), "Friend:Request sent:Panel_AddFriend");
}

TEST_F(AddFriend, AnEmptyOrRefusedCodeShowsItsLineAndTheScreenStays) {
    auto& page = Open();
    SendCode("");
    // Two frames are enough because an empty code makes no server call.
    driver.Frames(2);
    EXPECT_EQ(page.errorText->text, Panel_AddFriend::kEmptyCodeText);
    EXPECT_EQ(Requests(), 0u);
    EXPECT_FALSE(page.loadingAnimation->IsShown());

    SendCode("nobody-by-this-name");
    // The line still holds the empty-code text from above, so the wait ends when the server's
    // refusal replaces it.
    ASSERT_TRUE(world.RunUntil([&] { return page.errorText->text == Panel_AddFriend::kWrongCodeText; }));
    EXPECT_FALSE(page.loadingAnimation->IsShown());
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_AddFriend>());
    EXPECT_EQ(ToastText(), "");
}

TEST_F(AddFriend, ARowSendsItsRequestAndGoesWhileAFullListSendsNothingAndKeepsIt) {
    const std::string older = Suggest("older");
    const std::string newer = Suggest("newer");
    auto& page = Open();
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(page.suggestionsItemDict.size(), 2u);

    page.suggestionsItemDict.at(newer)->directChatButton->onClick.Invoke();
    ASSERT_TRUE(world.RunUntil([&] { return Rows(page).size() == 1; }));
    EXPECT_EQ(world.server.World().FriendState(world.me, newer), 1);
    EXPECT_EQ(ToastText(), GameExtensions::ToFixFarsi(Panel_AddFriend::kRequestSentToast));
    EXPECT_EQ(page.suggestionsItemDict.count(newer), 0u);
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_AddFriend>());

    // A hundred mutual friends: the friends service refuses before sending; the row stays.
    for (int i = 0; i < 100; ++i) world.nakama->mutualFriendsDictionary["friend-" + std::to_string(i)] = Friend{};
    // The first row's request is already counted, so the check is that this number does not grow.
    const size_t sent = Requests();
    page.suggestionsItemDict.at(older)->directChatButton->onClick.Invoke();
    // A request that is not sent leaves nothing to wait for, so twenty frames give a wrong one
    // time to show up.
    for (int i = 0; i < 20; ++i) driver.Frames(1);
    EXPECT_EQ(Requests(), sent);
    EXPECT_EQ(Rows(page), (std::vector<std::string>{"older"}));
    EXPECT_EQ(page.suggestionsItemDict.count(older), 1u);
}

TEST_F(AddFriend, TheEmptyNoticeShowsOnlyWithoutPurchasing) {
    for (bool purchasing : {true, false}) {
        SCOPED_TRACE(purchasing ? "purchasing offered" : "no purchasing");
        // Set before Open, since the notice is checked as soon as the page's setup is done.
        driver.Coordinator().hasPurchase = purchasing;
        auto& page = Open();
        EXPECT_EQ(page.nothingText->ActiveSelf(), !purchasing);
        EXPECT_TRUE(page.suggestionsItemDict.empty());
    }
}

}  // namespace
