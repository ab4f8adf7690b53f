// The friends tab's list against the test server: rows ordered by presence, the presence look,
// the newest message's preview and unread dots, live messages, presence and removals, the copy
// button, the empty notice, the one-time build and the retry after a failed fetch.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/widgets/LoadingAnimation.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/toasts/ToastMsg.h"
#include "social/ChatEnvelope.h"
#include "social/FriendItemPresenter.h"
#include "social/FriendSection.h"
#include "social/Panel_DirectChat.h"
#include "social/RaiseEvent.h"
#include "tests/social/ProfileWorld.h"

namespace {

// Tests put friends, presences and messages straight into the client's cache and the test server,
// build the section on the stage, and then read the rows back through the section's dictionary and
// the order of its children.
struct FriendsTab : ::testing::Test {
    // A mutual friend with a presence; the friend's user id.
    std::string Friend(const std::string& name, FriendStatus status = FriendStatus::Menu) {
        // The presence is written last, onto the cache entry that befriending has made.
        const std::string id = world.Stranger(name, name);
        world.Befriend(id);
        world.nakama->mutualFriendsDictionary[id].Status = status;
        return id;
    }
    // A direct channel with the friend holding `messages` (content, sender), the last newest,
    // and the stored record of it with `lastSeen` as the message seen.
    std::vector<std::string> Chat(const std::string& friendId, const std::vector<std::pair<std::string, std::string>>& messages,
                                  const std::string& lastSeen = "") {
        // The two user ids are put in order, so the channel has the same id whichever side it is
        // worked out from.
        const std::string channel = "4." + std::min(world.me, friendId) + "." + std::max(world.me, friendId) + ".";
        std::vector<std::string> ids;
        for (const auto& [content, sender] : messages) {
            ChannelMessage message;
            message.channelId = channel;
            // The counter runs through the whole test, so message ids stay distinct between chats:
            // after a chat with two messages the next one starts at m-3.
            message.messageId = "m-" + std::to_string(++messageCount);
            message.senderId = sender;
            message.content = content;
            message.createTime = std::chrono::system_clock::now();
            ids.push_back(message.messageId);
            world.server.World().AddChannelMessage(message);
        }
        DirectChatChannelPersistentData record(channel, world.me, friendId);
        // Without a last seen id the record is stored with its channel only, as for a chat that
        // was joined but not read.
        if (!lastSeen.empty()) record.SetLastMessage("", "", lastSeen, friendId);
        world.nakama->directChatChannelPersistentDataDictionary.Update(friendId, record);
        return ids;
    }
    static std::string Text(const std::string& text) { return ChatEnvelope::OfText(text).ToJson(); }

    // Returns the section after one frame but not set up, for tests that need to arrange a failure
    // or call the set-up themselves.
    FriendSection& Section() {
        auto* object = driver.Catalogue().Instantiate(FriendSection::kTemplateKey, &driver.Stage());
        driver.Frames(1);
        return *object->GetComponent<FriendSection>();
    }
    // Builds the list and waits for every row.
    FriendSection& Built() {
        auto& section = Section();
        auto setting = section.Setup();
        const size_t rows = world.nakama->mutualFriendsDictionary.size();
        // The end of the set-up is not enough on its own: the wait also asks for one row for each
        // cached friend. With no friends the expected number is 0.
        EXPECT_TRUE(world.RunUntil([&] { return setting.IsCompleted() && section.friendsItemPresenterDictionary.size() == rows; }));
        setting.GetResult();
        return section;
    }
    // Reads the order from the parent's children, which is what the player sees; the dictionary
    // could not tell it. Children without a row component and rows already being destroyed are
    // passed over.
    std::vector<std::string> Order(FriendSection& section) {
        std::vector<std::string> ids;
        auto* parent = section.friendsParent.Get();
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            auto* row = parent->GetChild(i)->GetComponent<FriendItemPresenter>();
            if (row && !parent->GetChild(i)->IsDestroying()) ids.push_back(row->friendData.FriendUserId());
        }
        return ids;
    }
    // An unknown id throws from the lookup and a row that is gone throws here, so a test stops
    // with a reason and not on a null reference.
    static FriendItemPresenter& Row(FriendSection& section, const std::string& id) {
        auto* row = section.friendsItemPresenterDictionary.at(id).Get();
        if (!row) throw std::runtime_error("no row for " + id);
        return *row;
    }
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }
    size_t FriendListCalls() const { return world.server.CallsOf("GET /v2/friend").size(); }

    SceneDriver driver;
    // Takes the driver by reference, so the driver has to be declared above it: members are built
    // in order of declaration and destroyed in reverse.
    ProfileWorld world{driver};
    int messageCount = 0;
};

}  // namespace

TEST_F(FriendsTab, RowsStandInPresenceOrderAndKeepTheCacheOrderWithinOne) {
    for (const char* name : {"a", "b", "c", "d"}) Friend(name);
    // Presences in the cache's order: Offline, Menu, OnlineMatch, Menu.
    std::vector<std::string> ids;
    const FriendStatus statuses[] = {FriendStatus::Offline, FriendStatus::Menu, FriendStatus::OnlineMatch, FriendStatus::Menu};
    for (auto& [id, data] : world.nakama->mutualFriendsDictionary) {
        // The number of ids gathered so far is the index of the current friend, so the id must be
        // added after the status is read. Walking the cache itself makes the test independent of
        // how the user ids sort.
        data.Status = statuses[ids.size()];
        ids.push_back(id);
    }
    auto& section = Built();
    // Both friends in the menu come first and keep their cache order, index 1 before 3; then the
    // one in an online match, index 2, and last the offline one, index 0.
    EXPECT_EQ(Order(section), (std::vector<std::string>{ids[1], ids[3], ids[2], ids[0]}));
}

TEST_F(FriendsTab, PresenceShowsItsIconTextAndColour) {
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    ASSERT_TRUE(assets);
    // A row on its own is enough here: setting the presence needs neither a section nor friend
    // data.
    auto* object = driver.Catalogue().Instantiate(FriendItemPresenter::kTemplateKey, &driver.Stage());
    auto& row = *object->GetComponent<FriendItemPresenter>();
    struct Case {
        const char* name;
        FriendStatus status;
        const char* text;
        Color colour;
        FriendStatus icon;
    };
    // The last column is the status whose icon is expected: matchmaking and an offline match
    // borrow the menu's, so five presences share three icons. They share the menu's colour as well
    // and differ from it only in the text.
    const std::vector<Case> cases = {
        {"menu", FriendStatus::Menu, "در صفحه اصلی", row.AvailableColor, FriendStatus::Menu},
        {"matchmaking", FriendStatus::Matchmaking, "در انتظار حریف", row.AvailableColor, FriendStatus::Menu},
        {"offline match", FriendStatus::OfflineMatch, "در حال بازی آفلاین", row.AvailableColor, FriendStatus::Menu},
        {"online match", FriendStatus::OnlineMatch, "در حال بازی آنلاین", row.OnlineMatchColor, FriendStatus::OnlineMatch},
        {"offline", FriendStatus::Offline, "آفلاین", row.offlineColor, FriendStatus::Offline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        row.SetFriendStatus(c.status);
        EXPECT_EQ(row.playerStatusText->text, GameExtensions::ToFixFarsi(c.text));
        EXPECT_EQ(row.playerStatusText->color, c.colour);
        // Checked first, because two empty sprites would compare equal in the next line.
        ASSERT_TRUE(row.playerStatusIcon->sprite);
        EXPECT_EQ(row.playerStatusIcon->sprite, assets->GetFriendStatusSprite_UiIcon(c.icon));
    }
    // A value outside the five keeps the look and only resets the colour.
    row.SetFriendStatus(static_cast<FriendStatus>(9));
    // The last case of the table was offline, so its text is still there while the colour has gone
    // from the offline one to the available one.
    EXPECT_EQ(row.playerStatusText->text, GameExtensions::ToFixFarsi("آفلاین"));
    EXPECT_EQ(row.playerStatusText->color, row.AvailableColor);
}

TEST_F(FriendsTab, PreviewOfAChatMessage) {
    struct Case {
        const char* name;
        std::string content;
        std::string preview;
    };
    // The text is cut to ten characters and the dots are added even when nothing was cut.
    // Characters are counted, not bytes: the Persian sample has eleven, spaces included, and loses
    // only its last letter. A sticker gives a fixed word, and content that cannot be read as
    // either gives an empty preview.
    const std::vector<Case> cases = {
        {"four characters", Text("سلام"), "سلام..."},
        {"fifteen characters", Text("abcdefghijklmno"), "abcdefghij..."},
        {"ten Persian characters", Text("یک دو سه چه"), "یک دو سه چ..."},
        {"a sticker", ChatEnvelope::OfSticker(StickerChatDataType("cosmetic_sticker_1")).ToJson(), "استیکر"},
        {"another type", R"({"TYPE":"PartyInvite","DATA":"{}"})", ""},
        {"no envelope", "not json", ""},
        {"a text whose data is no string", R"({"TYPE":"String","DATA":"5"})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FriendItemPresenter::GetMessageFromJson(c.content), c.preview);
    }
}

TEST_F(FriendsTab, NewestMessagesGivePreviewsAndUnreadDots) {
    const std::string none = Friend("none"), empty = Friend("empty"), seen = Friend("seen"), unseen = Friend("unseen"),
                      mine = Friend("mine");
    // A record whose channel holds no messages, while the first friend has no record at all. Both
    // must end in the same notice.
    Chat(empty, {});
    const auto seenIds = Chat(seen, {{Text("old"), seen}, {Text("newest"), seen}});
    // The id of the newest message is known only after the first call. This one adds no message
    // and just replaces the record, now with that id as the last seen.
    Chat(seen, {}, seenIds.back());
    // The id stored as seen differs from that of the newest message, which is what makes the chat
    // unread.
    Chat(unseen, {{Text("hello there friend"), unseen}}, "m-older");
    // The seen id is out of date here too, so only the sender, the player, can be the reason for
    // the missing dot.
    Chat(mine, {{Text("<color=#00ff00>hi"), world.me}}, "m-other");
    auto& section = Built();

    const std::string noMessage = "شما هنوز هیچ پیامی به ";
    for (const auto& id : {none, empty}) {
        SCOPED_TRACE(id);
        auto& row = Row(section, id);
        EXPECT_EQ(row.lastMessageText->text, GameExtensions::ToFixFarsi(noMessage + row.friendData.Friend.user.displayName + " ندادین!"));
        EXPECT_TRUE(row.messageCreationTimeText->text.empty());
        EXPECT_FALSE(row.IsAlertObjectActive);
    }
    EXPECT_EQ(Row(section, seen).lastMessageText->text, GameExtensions::ToFixFarsi("newest..."));
    EXPECT_FALSE(Row(section, seen).IsAlertObjectActive);
    EXPECT_FALSE(Row(section, seen).messageCreationTimeText->text.empty());
    // The first ten characters of "hello there friend" end inside the second word, space counted.
    EXPECT_EQ(Row(section, unseen).lastMessageText->text, GameExtensions::ToFixFarsi("hello ther..."));
    EXPECT_TRUE(Row(section, unseen).IsAlertObjectActive);
    EXPECT_TRUE(Shown(Row(section, unseen).alertObject));
    // The own message in red, its markup typed by a player shown as typed; no dot for it.
    const std::string own = Row(section, mine).lastMessageText->text;
    EXPECT_TRUE(own.starts_with("<color=red> ")) << own;
    EXPECT_EQ(own.find("<color=#00ff00>"), std::string::npos) << own;
    EXPECT_FALSE(Row(section, mine).IsAlertObjectActive);
    // The section's own dot is lit because one row, the unseen one, has an unread message.
    EXPECT_TRUE(Shown(section.alertObject));
}

TEST_F(FriendsTab, ALiveMessageFromAFriendMovesItsRowUpAndLightsBothDots) {
    // Neither friend has a chat, so the section starts without any dot and the rows stand in cache
    // order.
    const std::string first = Friend("first"), second = Friend("second");
    auto& section = Built();
    const auto before = Order(section);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(Shown(section.alertObject));

    // One message is reused for all the raises; only its sender and group id change.
    ChannelMessage message;
    message.content = Text("live words here");
    message.createTime = std::chrono::system_clock::now();
    struct Case {
        const char* name;
        std::string sender;
        std::string groupId;
    };
    // Neither a group message nor one from a non-friend (the player included) changes a thing.
    for (const auto& c : std::vector<Case>{{"group", before.back(), "group-1"}, {"non-friend", "stranger", ""}, {"own", world.me, ""}}) {
        SCOPED_TRACE(c.name);
        message.senderId = c.sender;
        message.groupId = c.groupId;
        // The checks follow with no frame in between, so they hold for what the section does
        // during the raise itself.
        RaiseEvent(world.broker, &EventBroker::SocketOnReceivedChannelMessage, message);
        EXPECT_EQ(Order(section), before);
        EXPECT_FALSE(Shown(section.alertObject));
    }
    // The sender is the friend in the bottom row; from the top row a move up could not be seen.
    message.senderId = before.back();
    message.groupId.clear();
    RaiseEvent(world.broker, &EventBroker::SocketOnReceivedChannelMessage, message);
    EXPECT_EQ(Order(section), (std::vector<std::string>{before.back(), before.front()}));
    auto& row = Row(section, before.back());
    // "live words" is exactly ten characters, so the cut falls before the space.
    EXPECT_EQ(row.lastMessageText->text, GameExtensions::ToFixFarsi("live words..."));
    EXPECT_TRUE(row.IsAlertObjectActive);
    EXPECT_TRUE(Shown(section.alertObject));
}

TEST_F(FriendsTab, PresenceUpdatesRowsAndAddsOnlyNewMutualFriendsAtTheBottom) {
    const std::string old = Friend("old", FriendStatus::Offline);
    auto& section = Built();
    const std::string fresh = world.Stranger("fresh", "fresh"), stranger = world.Stranger("stranger", "stranger");
    // The friendship is made on the server after the list was built, so the client's cache does
    // not have it yet. The stranger gets no edge and must stay out although the table lists them.
    world.server.World().SetFriends(world.me, fresh, 0, 0);

    // Holds one known friend whose presence changes, one new friend and one stranger, so a single
    // update covers all three outcomes.
    auto statuses = std::make_shared<FriendStatusTable>();
    (*statuses)[old] = FriendStatus::OnlineMatch;
    (*statuses)[fresh] = FriendStatus::Menu;
    (*statuses)[stranger] = FriendStatus::Menu;
    RaiseEvent(world.broker, &EventBroker::FriendStatusUpdated, statuses);
    // The update before the new row's set-up ends reaches the row being set up, not a second one.
    RaiseEvent(world.broker, &EventBroker::FriendStatusUpdated, statuses);
    EXPECT_TRUE(world.RunUntil([&] { return section.friendsItemPresenterDictionary.count(fresh) > 0; }));
    // A few frames more, so that a second row for the same friend would have time to appear and
    // fail the order check.
    driver.Frames(5);
    EXPECT_EQ(Row(section, old).playerStatusText->text, GameExtensions::ToFixFarsi("در حال بازی آنلاین"));
    // The new friend is in the menu and would stand above an online match in a fresh build; a row
    // added later goes to the bottom instead.
    EXPECT_EQ(Order(section), (std::vector<std::string>{old, fresh}));
    EXPECT_EQ(Row(section, fresh).playerStatusText->text, GameExtensions::ToFixFarsi("در صفحه اصلی"));
    EXPECT_FALSE(section.friendsItemPresenterDictionary.count(stranger));
}

TEST_F(FriendsTab, ARemovedFriendLosesItsRowAndStrayChatRecordsGo) {
    const std::string kept = Friend("kept"), removed = Friend("removed");
    Chat(kept, {});
    Chat(removed, {});
    auto& section = Built();
    // Only the event is raised here, not the whole removal, so the friend is first taken out of
    // the cache by hand.
    world.nakama->mutualFriendsDictionary.erase(removed);
    RaiseEvent(world.broker, &EventBroker::DeleteDirectChat, removed);
    driver.Frames(1);
    EXPECT_EQ(Order(section), (std::vector<std::string>{kept}));
    EXPECT_FALSE(section.friendsItemPresenterDictionary.count(removed));
    EXPECT_TRUE(world.nakama->directChatChannelPersistentDataDictionary.ContainsKey(kept));
    // The test does not delete this record itself; it goes in answer to the event, while the
    // record of the friend still in the cache stays.
    EXPECT_FALSE(world.nakama->directChatChannelPersistentDataDictionary.ContainsKey(removed));
}

// Runs the set-up three times on the same section: one that fails, one that builds the list and
// one that finds it built.
TEST_F(FriendsTab, TheListIsBuiltOnceAndAFailedFetchIsTriedAgain) {
    Friend("friend");
    auto& section = Section();
    world.server.OnHttp("GET", "/v2/friend", [](const TestHttpRequest&) { return TestHttpReply::Error(13, "down"); });
    auto failing = section.Setup();
    EXPECT_TRUE(world.RunUntil([&] { return failing.IsCompleted(); }));
    // The error of the fetch reaches the caller of the set-up and is not swallowed.
    EXPECT_ANY_THROW(failing.GetResult());
    // The flag has to stay down after a failure, since a set-up that finds the list built does
    // nothing. The loading animation must be gone too, or it would run on over an empty list.
    EXPECT_FALSE(section.isInitialized);
    EXPECT_FALSE(section.loadingAnimation->IsShown());

    world.server.OnHttp("GET", "/v2/friend", nullptr);
    auto building = section.Setup();
    EXPECT_TRUE(world.RunUntil([&] { return building.IsCompleted() && section.friendsItemPresenterDictionary.size() == 1; }));
    // Taken after the build, so the failed and the successful fetch are both in it and any further
    // one would show.
    const size_t fetches = FriendListCalls();
    auto again = section.Setup();
    // Completes at once, with no frame run, because nothing is fetched. The frames after it would
    // let a late request reach the count.
    EXPECT_TRUE(again.IsCompleted());
    driver.Frames(3);
    EXPECT_EQ(FriendListCalls(), fetches);
    EXPECT_EQ(Order(section).size(), 1u);
}

TEST_F(FriendsTab, TheEmptyNoticeShowsOnlyWithoutPurchasing) {
    for (const bool purchasing : {true, false}) {
        SCOPED_TRACE(purchasing ? "purchasing" : "no purchasing");
        driver.Coordinator().hasPurchase = purchasing;
        // A new section for each pass, as a built one would not go through its set-up again.
        // Without friends the wait is for zero rows.
        auto& section = Built();
        EXPECT_TRUE(Order(section).empty());
        EXPECT_EQ(Shown(section.nothingText), !purchasing);
    }
}

TEST_F(FriendsTab, TheFriendCodeCopiesOnceAndTheChatButtonOpensTheChat) {
    // Set before the list is built, so that the friend code line has a name to show.
    world.nakama->NakamaUsername = "me";
    Friend("friend");
    auto& section = Built();
    EXPECT_EQ(section.usernameText->text, GameExtensions::ToFixFarsi("کد دوستی شما: <color=yellow>me</color>", false, false));
    driver.Tap("CopyUsernameButton");
    // The clipboard gets the bare name, without the label and the colour tag of the text on
    // screen.
    EXPECT_EQ(Application::Shared().ClipboardText(), "me");
    EXPECT_FALSE(section.copyUsernameButton->Interactable());
    auto* toast = driver.Find("ToastMsg(Clone)");
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->GetComponent<ToastMsg>()->text->text, GameExtensions::ToFixFarsi("کپی شد!"));
    // The chat button opens the chat over the list; with no socket to join its channel on, the
    // chat closes again with a word why and the list stays as it was.
    auto& row = Row(section, section.friendsItemPresenterDictionary.begin()->first);
    ASSERT_TRUE(row.directChatButton->GetGameObject().ActiveSelf());
    // Lit by hand, since this friend has no messages, so that the press has a dot to put out.
    row.SetAlertActive(true);
    driver.Tap("DirectChatButton");
    // Read right after the tap, before the chat has failed to join, so the dot goes out on the
    // press whatever comes of it.
    EXPECT_FALSE(row.alertObject->ActiveSelf());
    // The copy toast may still be up under the same object name, and a search by name gives just
    // one of them. So the lambda goes from the one found to its parent and compares the text of
    // every toast there.
    auto toasted = [&](const std::string& words) {
        auto* first = driver.Find("ToastMsg(Clone)");
        auto* area = first ? first->Parent() : nullptr;
        for (size_t i = 0; area && i < area->ChildCount(); ++i) {
            auto* shown = area->GetChild(i)->GetComponent<ToastMsg>();
            if (shown && shown->text->text == GameExtensions::ToFixFarsi(words)) return true;
        }
        return false;
    };
    EXPECT_TRUE(world.RunUntil([&] { return toasted(FriendSection::kChatFailedToast); }));
    EXPECT_FALSE(driver.Coordinator().PanelIsUp<Panel_DirectChat>());
    // The failed chat costs no row: the single friend is still listed.
    EXPECT_EQ(section.friendsItemPresenterDictionary.size(), 1u);
}
