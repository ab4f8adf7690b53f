// The group tab's chat section against the test server: the header's online line, the messages
// that move the last-seen id and those that also refresh the header, a direct message, the
// header's tap, and a set-up without a group.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/GroupChatInformationPresenter.h"
#include "groups/GroupChatSection.h"
#include "groups/Popup_InspectGroup.h"
#include "tests/groups/GroupInspectorWorld.h"

namespace {

// Runs the group chat section in an unrendered scene against a world with a test server. A test
// makes the section with Section, usually passes it through SetUp, then changes server data or
// delivers a message and looks at the header. Server changes do not reach the header until it
// reads the group again, so a rename reveals whether a refresh took place. The last-seen message
// id tells when a posted message has been handled.
struct GroupChatSectionScene : ::testing::Test {
    GroupChatSection& Section() {
        auto* copy = driver.Catalogue().Instantiate(GroupChatSection::kTemplateKey, &driver.Stage());
        return *copy->GetComponent<GroupChatSection>();
    }
    // Not the hook that GoogleTest runs, as it takes an argument; tests call it themselves. The
    // online line is filled after Setup returns, so a non-empty text marks the header as loaded.
    GroupChatSection& SetUp(GroupChatSection& section) {
        section.Setup();
        auto* header = section.groupChatInformationPresenter.Get();
        world->RunUntil([&] { return !header->onlineText->text.empty(); });
        driver.Step(0.5);
        return section;
    }
    void SetOnline(const std::string& userId) {
        world->server.World().EditAccount(userId, [](TestAccount& account) { account.online = true; });
    }
    void Rename(const std::string& name) {
        world->server.World().With([&](auto& data) { data.groups.at(world->groupId).name = name; });
    }
    // Waits until the section has handled what the server posted: the last-seen id moved.
    bool Handled(const std::string& messageId) {
        return world->RunUntil([&] { return world->nakama->LastSeenGroupChatChannelMessageId() == messageId; });
    }

    // Declared before the world, which is built on it, so that the world is destroyed first.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::unique_ptr<GroupInspectorWorld> world = std::make_unique<GroupInspectorWorld>(driver);
};

TEST_F(GroupChatSectionScene, OneOnlineUserIsNobodyTwoAreCounted) {
    // Only the player is online here, and a count of one is shown as nobody.
    SetOnline(world->me);
    auto& section = SetUp(Section());
    auto& header = *section.groupChatInformationPresenter;
    auto loader = ServiceLocator::TryFind<AssetLoader>();
    EXPECT_EQ(header.onlineText->text, GameExtensions::ToFixFarsi("کسی آنلاین نیست!"));
    EXPECT_EQ(header.onlineIcon->sprite, loader->GetFriendStatusSprite_UiIcon(FriendStatus::Offline));
    EXPECT_EQ(header.nameText->text, GameExtensions::ToFixFarsi("شیرهای پارس"));

    SetOnline(world->deputy);
    SetOnline(world->asker);  // a waiting request is never counted
    // Sets the header up again so that it reads the new presences. The 3 passed in is not the
    // number shown: the text says 2, for the player and the deputy.
    header.Setup(GroupChatInformationData(3, "شیرهای پارس"));
    // The old text stays until the answer arrives, so the wait is for it to change; checking at
    // once could read the previous line.
    EXPECT_TRUE(world->RunUntil([&] { return header.onlineText->text != GameExtensions::ToFixFarsi("کسی آنلاین نیست!"); }));
    EXPECT_EQ(header.onlineText->text, GameExtensions::ToFixFarsi("آنلاین: 2 نفر"));
    EXPECT_EQ(header.onlineIcon->sprite, loader->GetFriendStatusSprite_UiIcon(FriendStatus::Menu));
}

TEST_F(GroupChatSectionScene, EveryGroupMessageMovesTheLastSeenIdAndMembershipOnesRefreshTheHeader) {
    auto& section = SetUp(Section());
    auto& header = *section.groupChatInformationPresenter;
    for (int32_t code = 0; code <= 9; ++code) {
        SCOPED_TRACE(code);
        // Taken afresh for each code, because a refresh changes the name that later codes start
        // from.
        const std::string before = header.nameText->text;
        const std::string renamed = "شیرهای پارس " + std::to_string(code);
        // The new name exists only on the server at this point. Codes 0 to 2 must leave the header
        // as it was, while 3 to 9 must bring the name in.
        Rename(renamed);
        const auto message = world->Message(world->member, code == 0 ? world->Text("سلام") : "{}", code);
        world->Post(message);
        ASSERT_TRUE(Handled(message.messageId));
        // The last-seen id can move before the header has its new name, so a few frames are left
        // for the refresh.
        driver.Frames(3);
        EXPECT_EQ(header.nameText->text, code >= 3 ? GameExtensions::ToFixFarsi(renamed) : before);
    }
}

TEST_F(GroupChatSectionScene, ADirectMessageMovesNothing) {
    auto& section = SetUp(Section());
    // A known marker, so that any move of the id is visible.
    world->nakama->LastSeenGroupChatChannelMessageId(std::string("seen"));
    ChannelMessage direct;
    direct.channelId = "4.." + world->me + "." + world->member;
    direct.messageId = "direct-1";
    // Code 3 would refresh the header if it came from the group, so an unchanged name shows that
    // the channel matters and not just the code.
    direct.code = 3;
    direct.senderId = world->member;
    direct.content = world->Text("سلام");
    Rename("نام دیگر");
    section.ReceivedMessage(direct);
    // Nothing is expected to change, so there is no condition to wait for and a fixed time is
    // given instead.
    driver.Step(0.5);
    EXPECT_EQ(world->nakama->LastSeenGroupChatChannelMessageId(), "seen");
    EXPECT_EQ(section.groupChatInformationPresenter->nameText->text, GameExtensions::ToFixFarsi("شیرهای پارس"));
}

TEST_F(GroupChatSectionScene, TappingTheHeaderOpensTheInspectorOfTheOwnGroup) {
    auto& section = SetUp(Section());
    section.groupChatInformationPresenter->headerButton->onClick.Invoke();
    driver.Frames(2);
    auto* inspector = driver.Coordinator().currentPopup();
    auto* dialog = dynamic_cast<Popup_InspectGroup*>(inspector);
    // The cast gives null when another popup, or none, is open, and the assertion then stops the
    // test before the group is read.
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->group);
    EXPECT_EQ(dialog->group->id, world->groupId);
}

TEST_F(GroupChatSectionScene, ASetUpWithoutAGroupThrowsAndBuildsNothing) {
    // The group is removed before the section is made. Section is used without SetUp here, because
    // the throw from Setup is itself what is checked.
    world->nakama->group.reset();
    auto& section = Section();
    EXPECT_THROW(section.Setup(), std::logic_error);
    EXPECT_TRUE(section.groupChatInformationPresenter->nameText->text.empty());
    // Clearing must also work after a failed set-up; an exception here would fail the test.
    section.ClearData();
}

}  // namespace
