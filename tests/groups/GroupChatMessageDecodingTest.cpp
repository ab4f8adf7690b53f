// Group chat messages read into bubble items: each envelope type and alert code, what a history
// page skips, and the payloads a sender cannot forge.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "groups/GroupChatMessageDecoding.h"

namespace {

using json = nlohmann::ordered_json;
using Kind = GroupChatMessageTypeEnum;

// Feeds hand-built channel messages to the decoder and checks the bubble items that come back,
// with no server or scene. The helpers nest: InviteJson makes a payload, Envelope wraps it with
// its type, and Message puts the result into a channel message with fixed ids. One test walks a
// table of codes and types, and the other two make the sender on the message disagree with the one
// named inside the payload.
ChannelMessage Message(int32_t code, std::string content, std::string sender = "sender-1") {
    ChannelMessage message;
    message.messageId = "m-1";
    message.senderId = std::move(sender);
    message.code = code;
    message.content = std::move(content);
    message.groupId = "g-1";
    return message;
}

// DATA is a string that holds JSON, not a nested object, so the payload is encoded twice. That is
// why a text is passed with its own quotes, as "\"salam 12\"".
std::string Envelope(const std::string& type, const std::string& data) {
    return json{{"TYPE", type}, {"DATA", data}}.dump();
}

// This sender goes only into the payload. The channel message has its own senderId, so a test can
// make the two differ.
std::string InviteJson(const std::string& senderId, const std::string& name) {
    NakamaUserData sender({senderId}, {"u"}, {name}, {"cosmetic_avatar_default"}, 9);
    return json(GroupPartyInviteData(PartyStatusEnum::Full, "party-1", "4_8_2", sender)).dump();
}

// Code 0 is told apart by the envelope's type, while the alert codes are decided by the code
// alone: the promotion still decodes although its content is not JSON. Rewrites, removals, bans
// and unknown codes give no item.
TEST(GroupChatMessageDecoding, EachCodeAndTypeGivesItsKind) {
    NakamaUserData asker({"sender-1"}, {"a"}, {"Asker"}, {}, 6);
    const std::string request = json(GroupJoinRequestData(asker, "sender-1")).dump();
    struct Case {
        const char* name;
        int32_t code;
        std::string content;
        std::optional<Kind> kind;
    };
    const std::vector<Case> cases{
        {"text", 0, Envelope("String", "\"salam 12\""), Kind::String},
        {"sticker", 0, Envelope("StickerChatDataType", R"({"stickerName":"sticker_laugh"})"), Kind::StickerChatDataType},
        {"invitation", 0, Envelope("GroupPartyInviteData", InviteJson("sender-1", "Leader")), Kind::GroupPartyInvite},
        {"join request", 0, Envelope("GroupJoinRequestData", request), Kind::GroupJoinRequest},
        {"an unknown type", 0, Envelope("Poll", "{}"), std::nullopt},
        {"no envelope", 0, "[1]", std::nullopt},
        {"a payload that does not read", 0, Envelope("GroupPartyInviteData", "{\"partyStatus\":\"x\"}"), std::nullopt},
        {"rewrite", 1, Envelope("String", "\"x\""), std::nullopt},
        {"removal", 2, "{}", std::nullopt},
        {"joined", 3, "{}", Kind::GroupJoinedAlert},
        {"added", 4, "{}", Kind::GroupAddedToGroupAlert},
        {"left", 5, "{}", Kind::GroupLeftAlert},
        {"kicked", 6, "{}", Kind::GroupKickAlert},
        {"promoted", 7, "not even JSON", Kind::GroupPromoteAlert},
        {"banned", 8, "{}", std::nullopt},
        {"demoted", 9, "{}", Kind::GroupDemoteAlert},
        {"unknown code", 42, "{}", std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the table row in a failure, as the checks are the same for all rows.
        SCOPED_TRACE(c.name);
        const auto item = DecodeGroupChatMessage(Message(c.code, c.content));
        // Compares presence before anything is dereferenced. Once it holds, an item that exists
        // guarantees a kind to compare with.
        ASSERT_EQ(item.has_value(), c.kind.has_value());
        if (!item) continue;
        EXPECT_EQ(item->groupChatMessageType, *c.kind);
        EXPECT_EQ(item->messageID, "m-1");
        EXPECT_EQ(item->userID, "sender-1");
    }
    // The text is prepared for display, its digits Persian.
    EXPECT_EQ(DecodeGroupChatMessage(Message(0, Envelope("String", "\"salam 12\"")))->messageString, "salam ۱۲");
    // A rewrite's envelope is read like a new message.
    EXPECT_EQ(DecodeGroupChatEnvelope(Message(1, Envelope("GroupPartyInviteData", InviteJson("sender-1", "L"))))
                  ->groupPartyInviteData.partyStatus,
              PartyStatusEnum::Full);
}

// The honest case keeps the display name, since the payload and the message both say sender-1. In
// the forged one the payload says someone-else: the item takes sender-1 from the message and drops
// the name Boss, but keeps the party id.
TEST(GroupChatMessageDecoding, AnInvitationShowsOnlyTheSenderTheServerSet) {
    const auto own = DecodeGroupChatMessage(Message(0, Envelope("GroupPartyInviteData", InviteJson("sender-1", "Leader"))));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->groupPartyInviteData.SenderNakamaUserData.DisplayName, "Leader");
    const auto forged = DecodeGroupChatMessage(Message(0, Envelope("GroupPartyInviteData", InviteJson("someone-else", "Boss"))));
    ASSERT_TRUE(forged);
    EXPECT_EQ(forged->groupPartyInviteData.SenderNakamaUserData.UserID, "sender-1");
    // The name is optional and must be absent, not merely different.
    EXPECT_FALSE(forged->groupPartyInviteData.SenderNakamaUserData.DisplayName);
    EXPECT_EQ(forged->groupPartyInviteData.partyId, "party-1");
}

TEST(GroupChatMessageDecoding, AJoinRequestIsItsSendersOnlyWhenThePayloadNamesThem) {
    // The asker's own id is x in both rounds and never matches the sender, so the outcome depends
    // on the second argument of GroupJoinRequestData alone.
    NakamaUserData asker({"x"}, {"a"}, {"Asker"}, {}, 6);
    for (const auto& [named, own] : {std::pair{"sender-1", true}, std::pair{"another", false}}) {
        SCOPED_TRACE(named);
        const auto item = DecodeGroupChatMessage(
            Message(0, Envelope("GroupJoinRequestData", json(GroupJoinRequestData(asker, named)).dump())));
        // A mismatch does not reject the message; the item is still decoded and only
        // IsRequestOfItsSender turns false.
        ASSERT_TRUE(item);
        EXPECT_EQ(item->IsRequestOfItsSender(), own);
    }
}

}  // namespace
