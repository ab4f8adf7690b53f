// The party's invitation dialog in the scene: friends ordered by presence with a presence update
// lifting its friend to the top, the invite button sending once, a friend who is no longer
// mutual offered again, a failed call leaving the row invited, and who was invited remembered
// 20 seconds after the dialog closes; the group section without a group (the level lock, the way
// to find one) and with one (its name, picture and post).
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "party/GroupSearchDialog.h"
#include "party/PartyInviteItemPresenter.h"
#include "party/Popup_PartyInvitation.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/match/MatchTestWorld.h"
#include "tests/party/PartyInviteFriends.h"
#include "tests/support/SceneDriver.h"

namespace {

// Opens the invitation dialog in a driven scene with fixture friends and checks what its rows and
// its group section show. The constructor registers the services and friends before a dialog can
// open, and Open hands the dialog its arena data and an action that counts group posts. What
// outlives a dialog sits in the facade: the mutual friends, the invitations sent and the mark of a
// group post. Tests therefore change the facade, open or reopen the dialog, let frames pass and
// read the result.
struct PartyInvitationDialog : ::testing::Test {
    // The driver is declared before the facade and so already exists here, which the services need
    // for its catalogue. The player's level 5 is above the group lock, so the lock appears only
    // where a test lowers the level.
    PartyInvitationDialog() {
        nakama = RegisterMatchScreenServices(driver.Catalogue());
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("me", "me", "me", "Avatar_1", 5);
        friends = RegisterPartyInviteFriends(*nakama);
    }
    // The panels are closed while the driver, the facade and the friends still exist, since
    // members are destroyed after this body. The frames let the closing finish.
    ~PartyInvitationDialog() override {
        driver.Coordinator().CloseAllPanels();
        driver.Frames(2);
    }

    Popup_PartyInvitation& Open() {
        auto& dialog = driver.OpenDialog<Popup_PartyInvitation>();
        MatchmakerData data(DefaultArenaMap().at("4_8_2"));
        data.partyID = "party-1";
        // The dialog runs whatever action it is given; this one sends nothing and just counts, so
        // a post can be checked without a real group chat.
        dialog.Setup(data, [this] { ++groupPosts; });
        driver.Frames(3);
        return dialog;
    }
    // The rows' user ids from the top of the list down.
    static std::vector<std::string> Order(Popup_PartyInvitation& dialog) {
        std::vector<std::string> ids;
        for (size_t i = 0; i < dialog.listParent->ChildCount(); ++i) {
            // Children without a row presenter are skipped, so other objects under the list do not
            // disturb the order.
            if (auto* row = dialog.listParent->GetChild(i)->GetComponent<PartyInviteItemPresenter>()) ids.push_back(row->partyInviteItemData.friendData.Friend.user.id);
        }
        return ids;
    }
    static PartyInviteItemPresenter& Row(Popup_PartyInvitation& dialog, const std::string& id) {
        // An unknown id makes at() throw, so a missing row fails the test at this point.
        return *dialog.partyInviteItemDictionary.at(id).Get();
    }
    // The button and the invited mark are separate objects. Tests read both, which catches a row
    // that shows the two together or neither.
    static bool Invitable(PartyInviteItemPresenter& row) { return row.inviteButton->GetGameObject().ActiveSelf(); }
    static bool Invited(PartyInviteItemPresenter& row) { return row.invitedMarker->ActiveSelf(); }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{false}};
    std::shared_ptr<NakamaManager> nakama;
    std::shared_ptr<FixturePartyFriends> friends;
    int groupPosts = 0;
};

TEST_F(PartyInvitationDialog, FriendsAreOrderedByPresenceAndAnUpdateLiftsItsFriendToTheTop) {
    auto& dialog = Open();
    EXPECT_EQ(Order(dialog), (std::vector<std::string>{"menu", "matchmaking", "offline-match", "online-match", "offline"}));
    EXPECT_TRUE(dialog.listArea->ActiveSelf());
    EXPECT_FALSE(dialog.loadingOverlay->ActiveSelf());
    auto& offline = Row(dialog, "offline");
    EXPECT_EQ(offline.nameText->text, "سارا");
    EXPECT_EQ(offline.playerStatusText->text, "آفلاین");
    EXPECT_EQ(offline.playerStatusText->color, offline.offlineColor);
    auto assets = ServiceLocator::Find<AssetLoader>();
    EXPECT_EQ(offline.playerStatusIcon->sprite, assets->GetFriendStatusSprite_UiIcon(FriendStatus::Offline));
    // A friend in matchmaking shares the icon of one in the menu, though the two have different
    // places in the order.
    EXPECT_EQ(Row(dialog, "matchmaking").playerStatusIcon->sprite, assets->GetFriendStatusSprite_UiIcon(FriendStatus::Menu));
    // The colours are fields of the row presenter, so the offline friend's row can supply the one
    // expected on another row.
    EXPECT_EQ(Row(dialog, "online-match").playerStatusText->color, offline.OnlineMatchColor);
    EXPECT_EQ(Row(dialog, "menu").playerStatusText->text, "در صفحه اصلی");

    // Equal presences keep the friends table's order.
    friends->friends.push_back(PartyInviteFriend("menu-2", "آرش", 3, FriendStatus::Menu));
    // The new friend goes into both the fixture's list and the facade's table. It is looked for
    // after the reopening, where the five rows become six.
    nakama->mutualFriendsDictionary["menu-2"] = friends->friends.back().Friend;

    auto update = std::make_shared<FriendStatusTable>();
    (*update)["offline"] = FriendStatus::Menu;
    (*update)["stranger"] = FriendStatus::Menu;  // no row: ignored
    // The update goes out through the broker, as a presence change does for the dialog, and needs
    // a frame before the rows are read.
    ServiceLocator::Find<EventBroker>()->FriendStatusUpdated.Raise(update);
    driver.Frames(1);
    EXPECT_EQ(Order(dialog).front(), "offline");
    EXPECT_EQ(offline.playerStatusText->text, "در صفحه اصلی");
    EXPECT_EQ(offline.playerStatusText->color, offline.AvailableColor);
    // The update names only some of the friends; a row it leaves out keeps its status.
    EXPECT_EQ(Row(dialog, "menu").playerStatusText->text, "در صفحه اصلی");

    dialog.Close();
    driver.Frames(2);
    // A new dialog sorts from the friends list again, so the lift given to the offline friend is
    // gone and "menu" leads. "menu-2" was added last but comes second, because its presence equals
    // that of "menu".
    auto& again = Open();
    auto order = Order(again);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[0], "menu");
    EXPECT_EQ(order[1], "menu-2");
}

TEST_F(PartyInvitationDialog, APressSendsOnceAndANonMutualFriendIsOfferedAgain) {
    auto& dialog = Open();
    auto& menu = Row(dialog, "menu");
    ASSERT_TRUE(Invitable(menu));
    EXPECT_FALSE(Invited(menu));
    // This facade is not logged in: the call fails, and the row stays invited so that a second
    // press cannot send a second invitation.
    EXPECT_TRUE(driver.Tap("InviteButton"));
    driver.Frames(2);
    EXPECT_TRUE(Invited(menu));
    EXPECT_FALSE(Invitable(menu));

    // A friend who stopped being mutual is not invited: the button comes back.
    auto& other = Row(dialog, "matchmaking");
    // The friend is removed after its row was built, so it is the press that has to notice.
    nakama->mutualFriendsDictionary.erase("matchmaking");
    // The handler is called on the row itself, because tapping by the button's name would not say
    // which friend is meant.
    other.OnInviteButton();
    driver.Frames(2);
    EXPECT_TRUE(Invitable(other));
    EXPECT_FALSE(Invited(other));
}

TEST_F(PartyInvitationDialog, WhoWasInvitedIsRememberedForTwentySecondsAfterClosing) {
    // An empty payload will do, since the row is marked by the friend's id being in the table.
    nakama->sentPartyInviteDictionary["offline"] = PartyInvitationPayload();
    auto& dialog = Open();
    EXPECT_TRUE(Invited(Row(dialog, "offline")));
    EXPECT_TRUE(Invitable(Row(dialog, "menu")));
    dialog.Close();
    driver.Step(5);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_PartyInvitation>());

    auto& reopened = Open();
    EXPECT_TRUE(Invited(Row(reopened, "offline")));
    // The first close's delay runs on while the dialog is open again.
    driver.Step(Popup_PartyInvitation::kForgetInvitesSeconds - 4);
    // Five seconds passed before the reopening, so this step brings the time since the first close
    // to one second past the delay, while the reopened dialog has been up for less than the delay.
    EXPECT_TRUE(nakama->sentPartyInviteDictionary.empty());
    reopened.Close();
    driver.Step(1);
    auto& later = Open();
    EXPECT_TRUE(Invitable(Row(later, "offline")));
    EXPECT_FALSE(Invited(Row(later, "offline")));
}

TEST_F(PartyInvitationDialog, TheGroupSectionShowsTheLockTheWayToAGroupOrTheGroupWithItsPost) {
    ApiGroup fixture;
    fixture.id = "group-1";
    fixture.name = "شیرهای پایتخت";
    fixture.avatarUrl = "13";
    struct Case {
        const char* name;
        int level;
        bool group;
        bool posted;
        bool locked;
        bool opensSearch;
        bool postButton;
    };
    // Membership outweighs the level: at level 2 a player without a group sees the lock, while one
    // in a group gets the post button. Level 3 is the first without the lock. Once a post exists,
    // the sent mark replaces the button.
    const Case cases[] = {
        {"level 2 without a group", 2, false, false, true, false, false},
        {"level 3 without a group", 3, false, false, false, true, false},
        {"in a group", 2, true, false, false, false, true},
        {"in a group, posted already", 5, true, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Level, group and post mark are all set on each pass, so nothing is carried over from the
        // case before.
        nakama->selfNakamaUserData->Level = c.level;
        nakama->group = c.group ? std::optional<ApiGroup>(fixture) : std::nullopt;
        nakama->currentPartyInviteMessageData = c.posted ? std::optional<ChannelMessageAck>(ChannelMessageAck()) : std::nullopt;
        auto& dialog = Open();
        EXPECT_EQ(dialog.lockImage->ActiveSelf(), c.locked);
        EXPECT_EQ(dialog.PlayerLevelBelowText->ActiveSelf(), c.locked);
        EXPECT_EQ(dialog.playerHasNoGroupText->ActiveSelf(), c.opensSearch);
        EXPECT_EQ(dialog.groupNameTitle->ActiveSelf(), c.opensSearch);
        EXPECT_EQ(dialog.groupNameText->GetGameObject().ActiveSelf(), c.group);
        EXPECT_EQ(dialog.sendInviteToGroupButton->GetGameObject().ActiveSelf(), c.postButton);
        EXPECT_EQ(dialog.sendInviteToGroupHaveBeenSent->ActiveSelf(), c.posted);
        auto assets = ServiceLocator::TryFind<AssetLoader>();
        if (c.group) {
            // The label holds the name after the Farsi text conversion, so the raw name has to go
            // through the same conversion to be compared.
            EXPECT_EQ(dialog.groupNameText->text, GameExtensions::ToFixFarsi(fixture.name));
            // The group's avatarUrl holds a picture number as text: "13" selects the Iran picture.
            EXPECT_EQ(dialog.groupAvatarImage->sprite, assets->GetGroupAvatar(GroupAvatarEnum::Iran));
        } else {
            EXPECT_EQ(dialog.groupAvatarImage->sprite, assets->GetSprite(Popup_PartyInvitation::kDefaultGroupPicture));
        }
        // The group item is pressed in all four states. It opens the search only for an unlocked
        // player without a group, and the search then takes the place of this dialog; otherwise
        // the dialog stays up.
        dialog.groupItemButton->onClick.Invoke();
        driver.Frames(2);
        EXPECT_EQ(driver.Coordinator().PopupIsUp<GroupSearchDialog>(), c.opensSearch);
        EXPECT_EQ(driver.Coordinator().PopupIsUp<Popup_PartyInvitation>(), !c.opensSearch);
        driver.Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
    // Pressing the group item must not post: in four passes the lobby's action was not run.
    EXPECT_EQ(groupPosts, 0);
}

TEST_F(PartyInvitationDialog, TheGroupPostShowsItsMessageAndThePostedMarkAndRunsTheLobbysAction) {
    ApiGroup fixture;
    fixture.name = "شیرهای پایتخت";
    fixture.avatarUrl = "not a number";  // the first picture
    nakama->group = fixture;
    auto& dialog = Open();
    EXPECT_EQ(dialog.groupAvatarImage->sprite, ServiceLocator::TryFind<AssetLoader>()->GetGroupAvatar(GroupAvatarEnum::Apple));
    dialog.sendInviteToGroupButton->onClick.Invoke();
    driver.Frames(2);
    EXPECT_EQ(groupPosts, 1);
    // The test's action only counts and leaves the facade's post mark unset, so the dialog itself
    // swaps the button for the sent mark.
    EXPECT_FALSE(dialog.sendInviteToGroupButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(dialog.sendInviteToGroupHaveBeenSent->ActiveSelf());
    // The message appears while the invitation dialog stays open, so the player can go on inviting
    // friends.
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_SmoothMessage>());
    EXPECT_TRUE(driver.Coordinator().PopupIsUp<Popup_PartyInvitation>());
}

}  // namespace
