// Direct chat over the test server: channels joined with their stored records, join-all
// pruning, history and the newest message, deletion, and the toast and mute rule of incoming
// messages.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "framework/core/Panel.h"
#include "social/ChatEnvelope.h"
#include "tests/social/SocialWorld.h"

namespace {

struct DirectChat : SocialWorld {
    // Writes `text` from `from` into its direct channel with `to`.
    void Write(PartyTestClient& from, const std::string& to, const std::string& text) {
        auto channel = Await(from.nakama->JoinDirectChatByUserId(to));
        ASSERT_TRUE(channel);
        const auto envelope = ChatEnvelope::OfText(text);
        (void)Await(from.nakama->SendChatMessage(channel->id, envelope.TYPE, envelope.DATA));
    }
};

}  // namespace

TEST_F(DirectChat, JoinAllKeepsExactlyTheMutualFriendsRecords) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    auto& records = nakama->directChatChannelPersistentDataDictionary;
    records.Update("former", DirectChatChannelPersistentData("old-channel", me, "former"));
    Await(nakama->JoinDirectChatAllMutualFriend());
    ASSERT_EQ(records.Keys(), std::vector<std::string>{friendly.userId});
    const auto* record = records.Find(friendly.userId);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->ChannelId.empty());
    EXPECT_EQ(record->ChannelId, nakama->directChatChannel->id);

    // Joining again keeps what the chat screen marked as seen.
    records.Find(friendly.userId)->SetLastMessage("{}", "t", "m1", friendly.userId);
    records.Save();
    Await(nakama->JoinDirectChatAllMutualFriend());
    EXPECT_EQ(records.Find(friendly.userId)->LastSeenMessageId, "m1");

    // The friend leaves: the next join-all forgets the chat; with no friends nothing stays.
    nakama->mutualFriendsDictionary.clear();
    Await(nakama->JoinDirectChatAllMutualFriend());
    EXPECT_EQ(records.Count(), 0u);
    // An empty id joins nothing.
    EXPECT_FALSE(Await(nakama->JoinDirectChatByUserId("")));
}

TEST_F(DirectChat, HistoryNewestMessageRewriteAndDelete) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    auto channel = Await(nakama->JoinDirectChatByUserId(friendly.userId));
    ASSERT_TRUE(channel);
    EXPECT_FALSE(Await(nakama->FetchLastMessage(channel->id)));
    for (const char* text : {"one", "two", "three"}) {
        const auto envelope = ChatEnvelope::OfText(text);
        (void)Await(nakama->SendChatMessage(channel->id, envelope.TYPE, envelope.DATA));
    }
    const auto newest = Await(nakama->FetchLastMessage(channel->id));
    ASSERT_TRUE(newest);
    EXPECT_EQ(ChatEnvelope::Parse(newest->content)->Text(), "three");
    // Forward pages, oldest first, chained by their cursor.
    const auto first = Await(nakama->ListChatChannelMessages(channel->id, 2, true, std::nullopt));
    ASSERT_EQ(first.messages.size(), 2u);
    EXPECT_EQ(ChatEnvelope::Parse(first.messages[0].content)->Text(), "one");
    const auto second = Await(nakama->ListChatChannelMessages(channel->id, 2, true, first.nextCursor));
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_EQ(ChatEnvelope::Parse(second.messages[0].content)->Text(), "three");

    // A rewrite keeps the id and reaches the channel as code 1.
    messages.clear();
    const auto rewrite = ChatEnvelope::OfText("three!");
    const auto ack = Await(nakama->UpdateChatMessage(channel->id, newest->messageId, rewrite.TYPE, rewrite.DATA));
    EXPECT_EQ(ack.messageId, newest->messageId);
    EXPECT_TRUE(RunUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages.back().code, static_cast<int32_t>(ChatChannelCodeEnum::ChatUpdate));

    // Deleting another player's message is refused; one's own goes.
    Write(friendly, me, "theirs");
    const auto theirs = Await(nakama->FetchLastMessage(channel->id));
    auto refused = nakama->DeleteChatChannelMessage(channel->id, theirs->messageId);
    EXPECT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
    EXPECT_THROW(refused.GetResult(), NakamaException);
    Await(nakama->DeleteChatChannelMessage(*channel, newest->messageId));
    EXPECT_EQ(Await(nakama->ListChatChannelMessages(*channel, 100)).size(), 3u);
}

TEST_F(DirectChat, AFriendsMessageToastsOncePerFriend) {
    auto& friendly = Other("friendly");
    auto& stranger = Other("stranger");
    Befriend(friendly.userId);
    Await(nakama->JoinDirectChatAllMutualFriend());

    Write(friendly, me, "hello");
    EXPECT_TRUE(RunUntil([&] { return !Toasts().empty(); }));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"شما یک پیام از friendly دارید!"});
    Write(friendly, me, "again");
    // In the stranger's channel before they write, so their message is heard (and never toasted).
    ASSERT_TRUE(Await(nakama->JoinDirectChatByUserId(stranger.userId)));
    Write(stranger, me, "who am I");
    // The server's thread sends them: wait until all three have been heard.
    EXPECT_TRUE(RunUntil([&] { return messages.size() >= 3u; }));
    Settle();
    // The first toast may have timed out while the frames waited for the server; the muted list
    // is what says who toasted: the friend once, the stranger never.
    EXPECT_LE(Toasts().size(), 1u);
    EXPECT_EQ(nakama->mutedNotificationNakamaUsernameList, std::vector<std::string>{friendly.userId});
    EXPECT_GE(messages.size(), 3u);

    // My own message echoed back toasts nothing.
    const size_t heard = messages.size();
    const auto channel = nakama->directChatChannelPersistentDataDictionary.Find(friendly.userId)->ChannelId;
    const auto envelope = ChatEnvelope::OfText("mine");
    (void)Await(nakama->SendChatMessage(channel, envelope.TYPE, envelope.DATA));
    EXPECT_TRUE(RunUntil([&] { return messages.size() > heard; }));
    EXPECT_LE(Toasts().size(), 1u);
    EXPECT_EQ(nakama->mutedNotificationNakamaUsernameList, std::vector<std::string>{friendly.userId});
}

TEST_F(DirectChat, AFriendWhoWritesWhileAnotherChatIsOpenToastsAfterItCloses) {
    auto& friendly = Other("friendly");
    Befriend(friendly.userId);
    // A direct chat screen on top, with someone else (the screen's place in the catalogue).
    driver.Catalogue().RegisterTemplate("Panel_DirectChat", [](GameObject& root) { root.AddComponent<Panel>(); });
    ASSERT_NE(driver.Coordinator().OpenByName("Panel_DirectChat"), nullptr);
    Write(friendly, me, "while you chat");
    Settle();
    EXPECT_TRUE(Toasts().empty());
    EXPECT_TRUE(nakama->mutedNotificationNakamaUsernameList.empty());
    // Closed: the friend's next message toasts.
    driver.Coordinator().CloseAllPanels();
    Write(friendly, me, "are you there");
    EXPECT_TRUE(RunUntil([&] { return !Toasts().empty(); }));
}
