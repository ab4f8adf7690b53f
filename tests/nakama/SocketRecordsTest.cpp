// The socket's records as the server writes them: int64 as strings, bytes as base64, fields at
// their default left out, wrapper fields present even when empty.
#include <gtest/gtest.h>

#include "sdk/nakama/RealtimeRecords.h"

namespace {

using Json = NakamaJson::Json;
using namespace RealtimeRecords;

// Covers both ends of the decoder's range: a message with every field filled, then one with only a
// match id and an op code. Fields that are left out must decode to an empty optional, an empty
// string or false instead of throwing.
TEST(SocketRecords, MatchDataFromAnotherPlayerAndFromTheServer) {
    auto fromPlayer = DecodeMatchData(Json::parse(R"({"match_id":"8e81.nk1",
        "presence":{"user_id":"6bb5","session_id":"46e1","username":"bob"},
        "op_code":"110","data":"eyJ4IjoxLCJ5IjoyLCJoIjp0cnVlfQ==","reliable":true})"));
    EXPECT_EQ(fromPlayer.matchId, "8e81.nk1");
    ASSERT_TRUE(fromPlayer.presence.has_value());
    EXPECT_EQ(fromPlayer.presence->username, "bob");
    EXPECT_EQ(fromPlayer.opCode, 110);
    // The decoded data is the raw text that was sent, not a parsed JSON value, so it is compared
    // as a string, quotes included.
    EXPECT_EQ(fromPlayer.data, R"({"x":1,"y":2,"h":true})");
    EXPECT_TRUE(fromPlayer.reliable);

    // The match handler's own messages have no sender; an unreliable one has no flag; a
    // message without data has no data field.
    auto fromServer = DecodeMatchData(Json::parse(R"({"match_id":"8e81.nk1","op_code":"112"})"));
    EXPECT_FALSE(fromServer.presence.has_value());
    EXPECT_EQ(fromServer.opCode, 112);
    EXPECT_TRUE(fromServer.data.empty());
    EXPECT_FALSE(fromServer.reliable);
}

TEST(SocketRecords, OpCodesKeepAllSixtyFourBits) {
    struct Case {
        const char* name;
        const char* json;
        int64_t opCode;
    };
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. An op code that
    // passed through a double on the way would come back as 9007199254740992 and fail that row.
    // The string and number rows both give 500, because either JSON form is accepted.
    const Case cases[] = {
        {"string", R"({"op_code":"500"})", 500},
        {"number", R"({"op_code":500})", 500},
        {"above 2^53", R"({"op_code":"9007199254740993"})", 9007199254740993},
        {"negative", R"({"op_code":"-3"})", -3},
        {"missing", R"({})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both decoders run over the same rows, so match and party op codes must follow the same
        // rules. No row has an id or data, which also shows that their absence is no error.
        EXPECT_EQ(DecodeMatchData(Json::parse(c.json)).opCode, c.opCode);
        EXPECT_EQ(DecodePartyData(Json::parse(c.json)).opCode, c.opCode);
    }
}

TEST(SocketRecords, BinaryDataSurvivesBase64) {
    // The explicit length is needed because the first byte is zero: built from the literal alone,
    // the string would end there and be empty. The bytes 0xfe and 0xff are not valid UTF-8, so
    // data must be carried as bytes, not as text.
    std::string bytes("\x00\x01\xfe\xff", 4);
    Json standard = {{"data", NakamaJson::Base64Encode(bytes)}};
    EXPECT_EQ(DecodeMatchData(standard).data, bytes);
    // Another client may have sent URL-safe base64 without padding; the server relays it as is.
    Json urlSafe = {{"data", "AAH-_w"}};
    // The standard form of these four bytes is AAH+/w==. The URL-safe form writes - for +, _ for /
    // and drops the two padding signs, so this one value exercises all three differences.
    EXPECT_EQ(DecodePartyData(urlSafe).data, bytes);
}

TEST(SocketRecords, MistypedFieldsAreRefused) {
    struct Case {
        const char* name;
        const char* json;
    };
    // Each row holds one bad field and nothing else. Missing fields are accepted, as the op code
    // test shows with an empty object, so a throw here can only come from the bad field. The first
    // and third rows have the right JSON type but unusable text, so checking the type alone is not
    // enough.
    const Case cases[] = {
        {"op code not a number", R"({"op_code":"abc"})"},
        {"fractional op code", R"({"op_code":1.5})"},
        {"data not base64", R"({"data":"***"})"},
        {"match id a number", R"({"match_id":5})"},
        {"presence a string", R"({"presence":"bob"})"},
        {"presence's user id a list", R"({"presence":{"user_id":[]}})"},
        {"reliable a string", R"({"reliable":"yes"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW((void)DecodeMatchData(Json::parse(c.json)), NakamaDecodeError);
    }
}

TEST(SocketRecords, PresenceStatusIsSetEvenWhenEmpty) {
    // Three states have to stay apart: a status with text, an empty status and no status. A plain
    // string would merge the last two, which is why the field is optional and has_value is checked
    // before the text.
    auto withEmptyStatus = DecodeUserPresence(Json::parse(R"({"user_id":"u","session_id":"s","status":""})"));
    ASSERT_TRUE(withEmptyStatus.status.has_value());
    EXPECT_EQ(*withEmptyStatus.status, "");
    EXPECT_FALSE(DecodeUserPresence(Json::parse(R"({"user_id":"u"})")).status.has_value());

    // Written back, an unset status stays unset rather than becoming "".
    auto written = EncodeUserPresence(DecodeUserPresence(Json::parse(R"({"user_id":"u","session_id":"s"})")));
    EXPECT_FALSE(written.contains("status"));
    EXPECT_EQ(EncodeUserPresence(withEmptyStatus)["status"], "");
}

TEST(SocketRecords, MatchmakerMatchedWithTokenOrMatchId) {
    // A match arrives with either a token or a match id, and the decoder leaves the other one
    // empty, so a caller can tell the two kinds apart by which is filled. The second user has a
    // party id and no properties, and must decode to empty maps.
    auto relayed = DecodeMatchmakerMatched(Json::parse(R"({"ticket":"t1","token":"eyJ.x.y",
        "users":[{"presence":{"user_id":"a","session_id":"sa","username":"alice"},
                  "string_properties":{"mode":"classic"},"numeric_properties":{"mmr":1250.5}},
                 {"presence":{"user_id":"b","session_id":"sb","username":"bob"},"party_id":"p.nk1"}],
        "self":{"presence":{"user_id":"a","session_id":"sa","username":"alice"},
                "string_properties":{"mode":"classic"}}})"));
    EXPECT_EQ(relayed.token, "eyJ.x.y");
    EXPECT_TRUE(relayed.matchId.empty());
    ASSERT_EQ(relayed.users.size(), 2u);
    EXPECT_EQ(relayed.users[0].stringProperties.at("mode"), "classic");
    EXPECT_DOUBLE_EQ(relayed.users[0].numericProperties.at("mmr"), 1250.5);
    EXPECT_EQ(relayed.users[1].partyId, "p.nk1");
    EXPECT_TRUE(relayed.users[1].stringProperties.empty());
    EXPECT_EQ(relayed.self.presence.userId, "a");

    auto authoritative = DecodeMatchmakerMatched(Json::parse(R"({"ticket":"t2","match_id":"8e.nk1"})"));
    EXPECT_EQ(authoritative.matchId, "8e.nk1");
    EXPECT_TRUE(authoritative.token.empty());
    EXPECT_TRUE(authoritative.users.empty());

    // A list field holding an object is refused even when that object is empty; it is not taken
    // for an empty list. The next check puts the bad value two levels down, inside self, to show
    // that errors in nested records reach the caller.
    EXPECT_THROW((void)DecodeMatchmakerMatched(Json::parse(R"({"users":{}})")), NakamaDecodeError);
    EXPECT_THROW((void)DecodeMatchmakerMatched(Json::parse(R"({"self":{"numeric_properties":{"mmr":"x"}}})")),
                 NakamaDecodeError);
}

TEST(SocketRecords, MatchReplyKeepsLabelWrapper) {
    // Without a label field the optional stays unset, while the authoritative reply below sends an
    // empty label and gets a set one.
    auto relayed = DecodeMatch(Json::parse(R"({"match_id":"503e.","self":{"user_id":"a"}})"));
    EXPECT_FALSE(relayed.authoritative);
    EXPECT_FALSE(relayed.label.has_value());
    EXPECT_EQ(relayed.size, 0);  // no counted users: the field is left out
    EXPECT_EQ(relayed.self.userId, "a");

    auto authoritative = DecodeMatch(Json::parse(R"({"match_id":"8e.nk1","authoritative":true,"label":"",
        "size":2,"presences":[{"user_id":"b"}]})"));
    EXPECT_TRUE(authoritative.authoritative);
    ASSERT_TRUE(authoritative.label.has_value());
    EXPECT_EQ(authoritative.size, 2);
    // The size comes from its own field and is not derived from the list: here it is 2 while one
    // presence is listed.
    ASSERT_EQ(authoritative.presences.size(), 1u);
}

TEST(SocketRecords, PartyAndItsEvents) {
    auto party = DecodeParty(Json::parse(R"({"party_id":"53.nk1","open":true,"max_size":4,
        "self":{"user_id":"a","session_id":"sa"},"leader":{"user_id":"a","session_id":"sa"},
        "presences":[{"user_id":"a","session_id":"sa"},{"user_id":"b","session_id":"sb"}]})"));
    EXPECT_EQ(party.partyId, "53.nk1");
    EXPECT_TRUE(party.open);
    EXPECT_FALSE(party.hidden);
    EXPECT_EQ(party.maxSize, 4);
    // Leader and self are separate records in the reply, so leadership is found by comparing
    // sessions. Both hold user a with session sa here, so they match.
    EXPECT_TRUE(party.leader.SameSession(party.self));
    EXPECT_EQ(party.presences.size(), 2u);

    auto leader = DecodePartyLeader(Json::parse(R"({"party_id":"53.nk1","presence":{"user_id":"b"}})"));
    EXPECT_EQ(leader.presence.userId, "b");
    auto requests = DecodePartyJoinRequest(Json::parse(R"({"party_id":"53.nk1","presences":[{"user_id":"c"}]})"));
    ASSERT_EQ(requests.presences.size(), 1u);
    auto ticket = DecodePartyMatchmakerTicket(Json::parse(R"({"party_id":"53.nk1","ticket":"tk"})"));
    EXPECT_EQ(ticket.ticket, "tk");
    // Only leaves is sent, so joins must come out as an empty list.
    auto presence = DecodePartyPresenceEvent(Json::parse(R"({"party_id":"53.nk1","leaves":[{"user_id":"b"}]})"));
    EXPECT_TRUE(presence.joins.empty());
    EXPECT_EQ(presence.leaves.size(), 1u);
}

TEST(SocketRecords, ChannelMessageWithItsTimesAndCode) {
    // In the raw literal the backslashes reach the JSON parser, so content is a string that itself
    // holds JSON text. Decoding removes that one level of escaping and leaves the inner JSON
    // unparsed.
    auto message = DecodeChannelMessage(Json::parse(R"({"channel_id":"2...lobby","message_id":"m1","code":0,
        "sender_id":"a","username":"alice","content":"{\"text\":\"سلام\"}",
        "create_time":"2026-12-27T14:35:51Z","update_time":"2026-12-27T14:36:23.725050Z","persistent":true,
        "room_name":"lobby"})"));
    EXPECT_EQ(message.code, static_cast<int32_t>(ChannelMessageCode::Chat));
    EXPECT_EQ(message.content, "{\"text\":\"سلام\"}");
    EXPECT_EQ(NakamaJson::FormatTime(message.createTime), "2026-12-27T14:35:51Z");
    // From 14:35:51 to 14:36:23.725050 is 32.725050 seconds, or 32725050 microseconds. Dropping
    // the fraction would give 32000000, so this checks that microseconds survive while the time
    // above, without a fraction, parses as well.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::microseconds>(message.updateTime - message.createTime).count(),
              32725050);
    EXPECT_TRUE(message.persistent);
    EXPECT_EQ(message.roomName, "lobby");

    // A time that cannot be parsed is an error; it does not fall back to a default time.
    EXPECT_THROW((void)DecodeChannelMessage(Json::parse(R"({"create_time":"yesterday"})")), NakamaDecodeError);
}

TEST(SocketRecords, NotificationsEventHoldsAList) {
    // One event can carry several notifications, and the decoder returns them as a list in the
    // order sent. Codes may be negative, as in the first entry.
    auto list = DecodeNotificationList(Json::parse(R"({"notifications":[
        {"id":"n1","subject":"bob accepted your friend request","content":"{}","code":-3,
         "sender_id":"00000000-0000-0000-0000-000000000000","create_time":"2026-12-27T14:35:51Z","persistent":true},
        {"id":"n2","code":101}]})"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, -3);
    EXPECT_TRUE(list[0].persistent);
    EXPECT_EQ(list[1].code, 101);
    EXPECT_FALSE(list[1].persistent);
    // A missing list means no notifications, whereas one bad entry in a list that is present makes
    // the whole decode throw.
    EXPECT_TRUE(DecodeNotificationList(Json::object()).empty());
    EXPECT_THROW((void)DecodeNotificationList(Json::parse(R"({"notifications":[{"code":"x"}]})")),
                 NakamaDecodeError);
}

TEST(SocketRecords, ErrorCarriesCodeMessageAndContext) {
    auto error = DecodeError(Json::parse(R"({"code":5,"message":"full","context":{"seat":"3"}})"));
    // The code is kept as a plain integer, so the enum value has to be cast before the two are
    // compared.
    EXPECT_EQ(error.code, static_cast<int32_t>(RealtimeErrorCode::MatchJoinRejected));
    EXPECT_EQ(error.message, "full");
    EXPECT_EQ(error.context.at("seat"), "3");
}

TEST(SocketRecords, MatchmakerRequestWritesCountMultipleOnlyWhenSet) {
    // The request is encoded twice, first with the count multiple untouched and then with it set
    // to 2, so the only thing that can make the field appear is setting it.
    MatchmakerRequest request;
    request.minCount = 2;
    request.maxCount = 4;
    request.query = "+properties.mode:classic";
    request.stringProperties = {{"mode", "classic"}};
    request.numericProperties = {{"mmr", 1200}};
    auto written = EncodeMatchmakerRequest(request);
    EXPECT_EQ(written["min_count"], 2);
    EXPECT_EQ(written["max_count"], 4);
    EXPECT_EQ(written["query"], "+properties.mode:classic");
    EXPECT_EQ(written["string_properties"]["mode"], "classic");
    EXPECT_EQ(written["numeric_properties"]["mmr"], 1200.0);
    // The key itself must be absent; a zero or null under it would not pass.
    EXPECT_FALSE(written.contains("count_multiple"));

    request.countMultiple = 2;
    EXPECT_EQ(EncodeMatchmakerRequest(request)["count_multiple"], 2);
}

}  // namespace
