// The direct chat screen against the test server: an empty chat and its first message, texts
// shown once relayed, the seen mark and the muted list, messages of another friend, presence in
// the header, leaving (the friend removed, the back key), the long-text refusal, a chat with a
// player outside the friends cache, and the removal of the player's own messages.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "home/Panel_Main.h"
#include "social/ChatEnvelope.h"
#include "social/ChatMessageDataManager.h"
#include "social/ChatPlayerPresenter.h"
#include "social/ChatViewManager.h"
#include "social/Panel_DirectChat.h"
#include "tests/social/SocialWorld.h"
#include "tests/support/CosmeticServices.h"

namespace {

// Adds to the social world what the chat screen needs: the cosmetic services, the event broker and
// the player's own profile. Tests open the chat with Open, let other clients write with Write, and
// read the result from the bubbles' names, the stored records and the server's call log.
struct DirectChatScreen_ : SocialWorld {
    DirectChatScreen_() {
        RegisterCosmeticServices(driver);
        // Registered as the client's own broker, so an event a test raises on it reaches the
        // screen.
        ServiceLocator::Register(client->broker);
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(me, "me", "من", "cosmetic_avatar_default", 5);
        nakama->NakamaUsername = "me";
    }
    // The friend's channel joined and the chat set up over whatever screen is up.
    Panel_DirectChat& Open(const std::string& userId) {
        // The channel comes first because Setup takes it as an argument. Setup is awaited to its
        // end, so stored messages already have their bubbles when Open returns.
        auto channel = Await(nakama->JoinDirectChatByUserId(userId));
        EXPECT_TRUE(channel);
        auto* chat = driver.Coordinator().OpenPanel<Panel_DirectChat>(true);
        Await(chat->Setup(*channel, userId));
        return *chat;
    }
    // `from` writes `text` into its direct channel with `to`; the message's id once it is heard.
    std::string Write(PartyTestClient& from, const std::string& to, const std::string& text) {
        // Joined through the writer's own client, so the message is theirs and the player's client
        // receives it from the server.
        auto channel = Await(from.nakama->JoinDirectChatByUserId(to));
        const auto envelope = ChatEnvelope::OfText(text);
        return Await(from.nakama->SendChatMessage(channel->id, envelope.TYPE, envelope.DATA)).messageId;
    }
    // Names have the form side, underscore, message id, listed top first. Comparing a whole name
    // therefore checks both who wrote a message and which one it is.
    static std::vector<std::string> Bubbles(Panel_DirectChat& chat) {
        std::vector<std::string> names;
        auto& content = chat.chatViewManager->contentRect->GetGameObject();
        for (size_t i = 0; i < content.ChildCount(); ++i) names.push_back(content.GetChild(i)->Name());
        return names;
    }
    // Cuts at the first underscore, so "Left_abc" gives "Left" even if the id has underscores of
    // its own.
    static std::string Side(const std::string& bubble) { return bubble.substr(0, bubble.find('_')); }
    // Returns false on a timeout instead of failing, so the caller has to assert it.
    bool Heard(const std::string& messageId) {
        return RunUntil([&] {
            return std::any_of(messages.begin(), messages.end(), [&](const ChannelMessage& m) { return m.messageId == messageId; });
        });
    }
    // Types into the chat's line and ends the edit, as leaving the line does.
    static void Type(Panel_DirectChat& chat, const std::string& text) {
        // The order matters: the field is made active, filled, and then left, since ending the
        // edit is what sends the text.
        auto& input = *chat.sendMsgInputField;
        input.ActivateInputField();
        input.SetText(text);
        input.DeactivateInputField();
    }
    size_t Sent() const { return realtimeSends; }
    size_t realtimeSends = 0;
};

}  // namespace

TEST_F(DirectChatScreen_, AnEmptyChatShowsItsNoticeAndTheFirstSentTextOnceItIsRelayed) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    auto& chat = Open(friendly.userId);
    EXPECT_TRUE(Bubbles(chat).empty());
    EXPECT_FALSE(chat.scrollDownButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(chat.emptyChatNotice->ActiveSelf());
    // The counter starts at 0 for a chat without history; a chat opened on stored messages starts
    // at -1.
    EXPECT_EQ(chat.messageCounter, 0);
    EXPECT_EQ(chat.chatPlayerPresenter->friendPlayerNameText->text, GameExtensions::ToFixFarsi("friendly"));

    Type(chat, "سلام!");
    // Nothing of it shows before the server relays it.
    EXPECT_TRUE(Bubbles(chat).empty());
    // The line is emptied at once, before the server has answered.
    EXPECT_TRUE(chat.sendMsgInputField->GetText().empty());
    ASSERT_TRUE(RunUntil([&] { return !Bubbles(chat).empty(); }));
    ASSERT_EQ(Bubbles(chat).size(), 1u);
    // The player's own text comes back through the relay like anyone else's, and lands on the
    // right because of its sender.
    EXPECT_EQ(Side(Bubbles(chat)[0]), "Right");
    EXPECT_FALSE(chat.emptyChatNotice->ActiveSelf());
    const auto ids = platform.DesignIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "DirectMessage:Panel_DirectChat_Open"), ids.end());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "DirectMessage:FirstMessageSent"), 1);

    // A message heard: later sends are no first message. A line of white space is not sent.
    Type(chat, "دوباره");
    ASSERT_TRUE(RunUntil([&] { return Bubbles(chat).size() == 2u; }));
    Type(chat, "   ");
    // Nothing should arrive for the blank line, so the test lets the world run out its work and
    // then counts again.
    Settle();
    EXPECT_EQ(Bubbles(chat).size(), 2u);
    const auto after = platform.DesignIds();
    EXPECT_EQ(std::count(after.begin(), after.end(), "DirectMessage:FirstMessageSent"), 1);
}

TEST_F(DirectChatScreen_, OpeningShowsTheNewestPageOldestFirstAndMarksItsNewestMessageSeen) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    // The friends' channels are joined before anyone writes, so the three messages arrive while no
    // chat is open.
    Await(nakama->JoinDirectChatAllMutualFriend());
    Write(friendly, me, "یک");
    Write(friendly, me, "دو");
    const std::string newest = Write(friendly, me, "سه");
    // Despite its name the list holds user ids here. The second entry must survive, which shows
    // that opening a chat unmutes this friend alone.
    nakama->mutedNotificationNakamaUsernameList = {friendly.userId, "someone"};

    auto& chat = Open(friendly.userId);
    const auto bubbles = Bubbles(chat);
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_EQ(bubbles.back(), "Left_" + newest);
    // The bubble's data keeps the text already shaped for display, while the record below keeps
    // the raw envelope, whose text reads back unshaped.
    EXPECT_EQ(chat.chatMessageDataManager->GetChatMsgByIndex(0)->messageString, GameExtensions::ToFixFarsi("یک"));
    EXPECT_EQ(chat.messageCounter, -1);

    const auto* record = nakama->directChatChannelPersistentDataDictionary.Find(friendly.userId);
    // Asserted, since the lines below read through the pointer.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->LastSeenMessageId, newest);
    EXPECT_EQ(record->LastSeenMessageSenderId, friendly.userId);
    EXPECT_EQ(ChatEnvelope::Parse(record->LastSeenMessageContent.value_or(""))->Text(), "سه");
    EXPECT_FALSE(record->LastSeenMessageCreateTime.value_or("").empty());
    // Kept on the phone: a fresh read of the stored records has it.
    PlayerPrefsDictionary<DirectChatChannelPersistentData> stored(NakamaManager::kDirectChatChannelPersistentData);
    // A separate dictionary under the same key, loaded from storage, so it cannot simply echo what
    // the manager has in memory.
    stored.Load();
    ASSERT_NE(stored.Find(friendly.userId), nullptr);
    EXPECT_EQ(stored.Find(friendly.userId)->LastSeenMessageId, newest);
    EXPECT_EQ(nakama->mutedNotificationNakamaUsernameList, std::vector<std::string>{"someone"});
}

TEST_F(DirectChatScreen_, AnotherFriendsMessageIsNotShownButMarksTheirRecordAndUnmutesThem) {
    auto& friendly = Other("friendly");
    auto& other = Other("other");
    Befriend(friendly.userId);
    Befriend(other.userId);
    Await(nakama->JoinDirectChatAllMutualFriend());
    auto& chat = Open(friendly.userId);
    nakama->mutedNotificationNakamaUsernameList = {other.userId};

    const std::string theirs = Write(other, me, "کجایی؟");
    // Hearing the message comes first. Without it the empty list below would also pass if the
    // message had never arrived.
    ASSERT_TRUE(Heard(theirs));
    Settle();
    EXPECT_TRUE(Bubbles(chat).empty());
    // The message counts although it gets no bubble, so the counter does not follow the number of
    // bubbles.
    EXPECT_EQ(chat.messageCounter, 1);
    // The seen mark goes to the sender's record, not to that of the friend whose chat is open.
    EXPECT_EQ(nakama->directChatChannelPersistentDataDictionary.Find(other.userId)->LastSeenMessageId, theirs);
    EXPECT_TRUE(nakama->mutedNotificationNakamaUsernameList.empty());

    // This friend's message shows on their side and becomes their seen mark.
    const std::string mine = Write(friendly, me, "اینجام");
    ASSERT_TRUE(RunUntil([&] { return Bubbles(chat).size() == 1u; }));
    EXPECT_EQ(Bubbles(chat)[0], "Left_" + mine);
    EXPECT_EQ(nakama->directChatChannelPersistentDataDictionary.Find(friendly.userId)->LastSeenMessageId, mine);
}

TEST_F(DirectChatScreen_, TheHeaderFollowsThisFriendsPresenceOnly) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    // Set in the friends cache before opening, since the header takes its first status from there.
    nakama->mutualFriendsDictionary[friendly.userId].Status = FriendStatus::Menu;
    auto& chat = Open(friendly.userId);
    auto& status = *chat.chatPlayerPresenter->playerStatusText;
    EXPECT_EQ(status.text, GameExtensions::ToFixFarsi("در صفحه اصلی"));
    auto table = std::make_shared<FriendStatusTable>();
    (*table)["someone-else"] = FriendStatus::Offline;
    // This table does not mention the friend, so the header must keep its text and not fall back
    // to offline.
    client->broker->FriendStatusUpdated.Raise(table);
    EXPECT_EQ(status.text, GameExtensions::ToFixFarsi("در صفحه اصلی"));
    (*table)[friendly.userId] = FriendStatus::OnlineMatch;
    // The same table raised again, now with both players in it. The header must pick this friend's
    // entry and leave the other's.
    client->broker->FriendStatusUpdated.Raise(table);
    EXPECT_EQ(status.text, GameExtensions::ToFixFarsi("در حال بازی آنلاین"));
    EXPECT_EQ(status.color, chat.chatPlayerPresenter->OnlineMatchColor);
}

TEST_F(DirectChatScreen_, LeavingLandsOnTheFriendsTabOfTheMainScreen) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    struct Case {
        const char* name;
        // The fixture is passed in because these lambdas capture nothing.
        std::function<void(DirectChatScreen_&, const std::string&)> leave;
    };
    const std::vector<Case> cases = {
        {"the friend is removed", [](DirectChatScreen_& w, const std::string& id) { w.client->broker->DeleteDirectChat.Raise(id); }},
        {"the back key", [](DirectChatScreen_& w, const std::string&) { w.driver.Coordinator().OnBackKey(); }},
        {"the back button", [](DirectChatScreen_& w, const std::string&) { w.driver.Tap("BackButton"); }},
    };
    driver.Coordinator().clientState = PemtarClientState::Online;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& main = driver.OpenScreen<Panel_Main>();
        // Each case starts on the home tab, so that ending on the friends tab shows a real switch.
        main.SwitchTabs(Panel_Main::kHomeTab);
        auto& chat = Open(friendly.userId);
        // The weak reference tells when the chat is gone. After leaving, the plain reference must
        // not be used.
        auto chatRef = WeakRef(&chat);
        // Another player's removal leaves the chat open.
        client->broker->DeleteDirectChat.Raise(std::string("someone-else"));
        // The event names another user id, so the chat must compare it with its own friend before
        // closing.
        EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_DirectChat>());
        c.leave(*this, friendly.userId);
        // Gives the closed panel its frames to be destroyed before the weak reference is checked.
        driver.Frames(2);
        EXPECT_FALSE(chatRef);
        ASSERT_TRUE(driver.Coordinator().MainScreenIsUp());
        EXPECT_EQ(main.CurrentTab(), Panel_Main::kFriendsTab);
    }
}

TEST_F(DirectChatScreen_, ATextTooLongForTheServersFrameIsRefusedBeforeSending) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    auto& chat = Open(friendly.userId);
    // 600 plain letters are 600 bytes and fit.
    EXPECT_TRUE(chat.FitsServerFrame(std::string(300 * 2, 'a')));
    std::string tooLong;
    // Two letters of two bytes each make 4 bytes a turn. The limit is on the encoded size, so 2200
    // letters are refused where a count of characters would mislead.
    for (int i = 0; i < 1100; ++i) tooLong += "سل";  // 4400 bytes
    EXPECT_FALSE(chat.FitsServerFrame(tooLong));
    // Taken before the attempt, because the check is that the refused text adds no call.
    const size_t sends = server.CallsOf("channel_message_send").size();
    chat.SendChatMessageString(tooLong);
    Settle();
    EXPECT_EQ(server.CallsOf("channel_message_send").size(), sends);
    EXPECT_EQ(Toasts(), std::vector<std::string>{GameExtensions::ToFixFarsi(Panel_DirectChat::kTooLongToast)});
    // The socket is still up: the next message goes.
    chat.SendChatMessageString("کوتاه");
    // A bubble appears once the server has relayed the text, so this shows that the connection
    // outlived the refusal.
    EXPECT_TRUE(RunUntil([&] { return Bubbles(chat).size() == 1u; }));
}

TEST_F(DirectChatScreen_, APlayerOutsideTheFriendsCacheIsShownFromTheirFetchedProfile) {
    auto& stranger = Other("stranger");
    // The precondition of the test: with the player in the cache, the fetch would not be
    // exercised.
    ASSERT_EQ(nakama->mutualFriendsDictionary.count(stranger.userId), 0u);
    auto& chat = Open(stranger.userId);
    // Already filled when Open returns, so Setup waits for the profile before it completes.
    EXPECT_EQ(chat.chatFriendNakamaUserData.UserID, stranger.userId);
    EXPECT_EQ(chat.chatPlayerPresenter->friendPlayerNameText->text, GameExtensions::ToFixFarsi("stranger"));
    const std::string theirs = Write(stranger, me, "سلام");
    ASSERT_TRUE(RunUntil([&] { return Bubbles(chat).size() == 1u; }));
    EXPECT_EQ(Bubbles(chat)[0], "Left_" + theirs);
}

TEST_F(DirectChatScreen_, RemovingAllMessagesDeletesOnlyTheOwnAndStopsAtThePlayersFriendsMessages) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    auto& chat = Open(friendly.userId);
    Write(friendly, me, "از دوست");
    chat.SendChatMessageString("از من ۱");
    chat.SendChatMessageString("از من ۲");
    // All three must have been relayed before the removal starts, so that it has both own messages
    // to delete and the friend's to pass over.
    ASSERT_TRUE(RunUntil([&] { return Bubbles(chat).size() == 3u; }));
    // Cleared so that the log lines awaited below come from this removal.
    console.Clear();
    chat.OnRemoveAllMsgs();
    // The removal is not awaited directly; its closing log line marks the end. The text is matched
    // as the screen writes it, spelling included.
    ASSERT_TRUE(RunUntil([&] { return Logged("RemoveAllMessages Fnish"); }, 20000));
    // Asked of the server afresh, since the bubbles do not show what was deleted.
    const auto left = Await(nakama->ListChatChannelMessages(*chat.dircetChannel, 100));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].senderId, friendly.userId);
    // The removals reach the chat as code 2: logged, the bubbles stay.
    EXPECT_TRUE(RunUntil([&] { return Logged("ReceivedMsg is Removed by sender"); }));
    // Three bubbles against one stored message: a removal does not touch what is already on
    // screen.
    EXPECT_EQ(Bubbles(chat).size(), 3u);
}
