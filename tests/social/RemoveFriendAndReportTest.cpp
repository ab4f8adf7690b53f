// The remove-friend and report dialogs over another player's profile, against the test server:
// yes removes a mutual friend with its notice and closes every dialog, yes on a former friend
// only forgets the stored chat, no and a refused delete keep the dialogs; the report's event with
// and without a group, one report per dialog, nothing without a player, and the one delayed
// close that never reaches the profile under it.
#include <gtest/gtest.h>

#include "social/DirectChatChannelPersistentData.h"
#include "social/Popup_RemoveFriend.h"
#include "social/Popup_Report.h"
#include "tests/social/ProfileWorld.h"

namespace {

struct PlayerDialogs : ::testing::Test {
    // The other player's profile, loaded, with `T` opened over it from the profile's button.
    template <typename T>
    T& OverProfile(const std::string& other, const char* button) {
        auto& profile = world.Open(other);
        EXPECT_TRUE(world.Loaded(profile));
        EXPECT_TRUE(driver.Tap(button));
        auto* dialog = dynamic_cast<T*>(driver.Coordinator().currentPopup());
        if (!dialog) throw std::runtime_error(std::string("no dialog opened by ") + button);
        driver.Step(0.3);
        return *dialog;
    }
    size_t Calls(const std::string& kind) const { return world.server.CallsOf(kind).size(); }
    void StoreChat(const std::string& other) {
        world.nakama->directChatChannelPersistentDataDictionary.Update(other, DirectChatChannelPersistentData("c", world.me, other));
    }
    bool ChatStored(const std::string& other) const {
        return world.nakama->directChatChannelPersistentDataDictionary.ContainsKey(other);
    }
    int Dialogs() { return driver.Coordinator().PopupStackCount(); }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    ProfileWorld world{driver};
};

TEST_F(PlayerDialogs, YesRemovesAMutualFriendWithItsNoticeAndClosesEveryDialog) {
    const std::string other = world.Stranger("kian", "کیان");
    world.Befriend(other);
    StoreChat(other);
    auto& dialog = OverProfile<Popup_RemoveFriend>(other, "RemoveFriendButton");
    EXPECT_EQ(dialog.userID, other);
    ASSERT_EQ(Dialogs(), 2);
    world.server.ClearCalls();
    ASSERT_TRUE(driver.Tap("YesButton"));
    ASSERT_TRUE(world.RunUntil([&] { return Dialogs() == 0; }));
    EXPECT_EQ(Calls("DELETE /v2/friend"), 1u);
    EXPECT_EQ(Calls("POST /v2/rpc/send_custom_notification"), 1u);
    EXPECT_EQ(world.server.World().FriendState(world.me, other), std::nullopt);
    EXPECT_FALSE(world.nakama->mutualFriendsDictionary.count(other));
    EXPECT_FALSE(ChatStored(other));
}

TEST_F(PlayerDialogs, YesOnAFormerFriendSendsNothingButForgetsTheStoredChat) {
    const std::string other = world.Stranger("kian", "کیان");
    world.Befriend(other);
    auto& dialog = OverProfile<Popup_RemoveFriend>(other, "RemoveFriendButton");
    // No longer a mutual friend by the player's cache (they removed the player meanwhile).
    world.nakama->mutualFriendsDictionary.erase(other);
    StoreChat(other);
    world.server.ClearCalls();
    dialog.OnYesButton();
    ASSERT_TRUE(world.RunUntil([&] { return Dialogs() == 0; }));
    EXPECT_EQ(Calls("DELETE /v2/friend"), 0u);
    EXPECT_EQ(Calls("POST /v2/rpc/send_custom_notification"), 0u);
    EXPECT_FALSE(ChatStored(other));
}

TEST_F(PlayerDialogs, NoAndARefusedDeleteKeepTheProfileAndTheFriendship) {
    const std::string other = world.Stranger("kian", "کیان");
    world.Befriend(other);
    StoreChat(other);
    OverProfile<Popup_RemoveFriend>(other, "RemoveFriendButton");
    ASSERT_TRUE(driver.Tap("NoButton"));
    driver.Frames(2);
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_InspectProfile>());

    world.server.OnHttp("DELETE", "/v2/friend", [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    ASSERT_TRUE(driver.Tap("RemoveFriendButton"));
    driver.Step(0.3);
    ASSERT_TRUE(driver.Tap("YesButton"));
    ASSERT_TRUE(world.RunUntil([&] { return Calls("DELETE /v2/friend") == 1; }));
    world.RunUntil([&] { return console.Contains("the friend was not removed"); });
    driver.Frames(5);
    EXPECT_EQ(Dialogs(), 2);
    EXPECT_TRUE(world.nakama->mutualFriendsDictionary.count(other));
    EXPECT_TRUE(ChatStored(other));
    EXPECT_EQ(world.server.World().FriendState(world.me, other), 0);
}

TEST_F(PlayerDialogs, AReportSendsItsEventOnceAndClosesASecondLater) {
    const std::string other = world.Stranger("kian", "کیان");
    struct Case {
        const char* name;
        std::optional<std::string> group;
        std::string event;
    };
    const std::vector<Case> cases{
        {"without a group", std::nullopt, "Report:" + other},
        {"in a group", "شیرها", "Report:" + other + ":شیرها"},
        {"a colon in the group's name", "a:b", "Report:" + other + ":ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.nakama->group.reset();
        if (c.group) {
            ApiGroup group;
            group.name = *c.group;
            world.nakama->group = group;
        }
        auto& dialog = OverProfile<Popup_Report>(other, "ReportButton");
        EXPECT_EQ(dialog.userID, other);
        const auto before = platform.DesignIds().size();
        ASSERT_TRUE(driver.Tap("SendButton"));
        ASSERT_TRUE(driver.Tap("SendButton"));  // a second tap sends nothing more
        EXPECT_TRUE(dialog.loadingHandle->ActiveSelf());
        ASSERT_EQ(platform.DesignIds().size(), before + 1);
        EXPECT_EQ(platform.DesignIds().back(), c.event);
        driver.Step(0.8);
        EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_Report>());
        driver.Step(0.4);
        EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_Report>());
        EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_InspectProfile>());
        driver.Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

TEST_F(PlayerDialogs, ClosingDuringTheWaitClosesOnceAndAReportWithoutAPlayerSendsNothing) {
    const std::string other = world.Stranger("kian", "کیان");
    auto& dialog = OverProfile<Popup_Report>(other, "ReportButton");
    ASSERT_TRUE(driver.Tap("SendButton"));
    driver.Step(0.3);
    dialog.Close();
    driver.Frames(2);
    ASSERT_EQ(Dialogs(), 1);
    driver.Step(1.5);  // the delayed close finds its dialog gone
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_InspectProfile>());

    // The profile's report without a player: nothing to send, the dialog still closes.
    auto& profile = dynamic_cast<Popup_InspectProfile&>(*driver.Coordinator().currentPopup());
    const auto before = platform.DesignIds().size();
    profile.OnReport();
    auto* empty = dynamic_cast<Popup_Report*>(driver.Coordinator().currentPopup());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->userID, Popup_Report::kNoPlayer);
    empty->SendButtonClicked();
    EXPECT_EQ(platform.DesignIds().size(), before);
    EXPECT_TRUE(console.Contains("no player to report"));
    driver.Step(1.2);
    EXPECT_EQ(Dialogs(), 1);
}

}  // namespace
