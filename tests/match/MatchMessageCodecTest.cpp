// Every server op code decoded from a sample body, missing keys taking their defaults, and every
// client message encoded byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Console.h"
#include "match/MatchMessageCodec.h"
#include "match/MatchMessageReader.h"

namespace {

using P = PlayerID;
using M = MatchOpCodes;

// Both times are set because a decoded user without a creation time gets a non-empty one (see the
// empty 107 case), which could upset the comparison in the round trip test.
ApiUser User(const std::string& id) {
    ApiUser user;
    user.Id = id;
    user.CreateTime = user.UpdateTime = "1700000000";
    return user;
}

// Every body goes through ReadMatchMessage with its raw op code, as it would come off the wire.
// The checks then look at how the message was classed, at its text, or at the typed record.
TEST(MatchMessageCodec, DecodesASampleOfEveryServerOpCode) {
    ConsoleCapture console;
    // The check is a generic lambda in each row, so m has a dependent type there and As needs the
    // "template" keyword before it.
    struct Case {
        const char* name;
        int64_t opCode;
        std::string body;
        std::function<void(const ReceivedMatchMessage&)> check;
    };
    // A fragment without outer braces, to be joined to other keys in the 109 and 117 bodies.
    // Horizontal is one list of two lines and vertical two lists of one, so mixing them up shows
    // in the sizes.
    const std::string board1 =
        R"("horizontal_lines":[[{"owner_player_id":1,"is_connected":true},{}]],)"
        R"("vertical_lines":[[{}],[{"owner_player_id":2,"is_connected":true}]])";
    const Case cases[] = {
        {"100 unspecified", 100, R"({"text_error":"boom"})",
         [](const auto& m) { EXPECT_EQ(m.template As<UnspecifiedMessage>()->text_error, "boom"); }},
        {"102 update", 102, R"({"update_data":"u","extra":1})",
         [](const auto& m) { EXPECT_EQ(m.template As<UpdateMessage>()->update_data, "u"); }},
        {"103 opponent left", 103, R"({"left_user_id":"bob"})",
         [](const auto& m) { EXPECT_EQ(m.template As<OpponentLeftMessage>()->left_user_id, "bob"); }},
        {"104 disconnected: not parsed", 104, "not json at all",
         [](const auto& m) {
             // The body is not JSON, so passing proves that it is kept as raw text and never
             // parsed.
             EXPECT_EQ(m.handling, ReceivedMatchHandling::Record);
             EXPECT_EQ(m.text, "not json at all");
         }},
        {"106 wait", 106, R"({"your_player_id":3,"arena_name":"4_8_2","turn_time_normal_sec":15})",
         [](const auto& m) {
             auto* r = m.template As<WaitGameGetReadyMessage>();
             EXPECT_EQ(r->your_player_id, P::Player_Three);
             EXPECT_EQ(r->arena_name, "4_8_2");
             EXPECT_EQ(r->turn_time_normal_sec, 15);
         }},
        {"106 empty: defaults", 106, "{}",
         [](const auto& m) {
             auto* r = m.template As<WaitGameGetReadyMessage>();
             // A missing seat is unspecified and a missing turn time is 0 here, whereas the rejoin
             // snapshot falls back to 15 seconds.
             EXPECT_EQ(r->your_player_id, P::Player_Unspecified);
             EXPECT_EQ(r->turn_time_normal_sec, 0);
         }},
        {"107 start", 107,
         R"({"player_scores":{"1":0,"2":3},"player_health":{"1":3,"2":2},"player_number":2,"hint_cost":12,)"
         R"("dot_count":8,"player_fold_costs":{"1":0,"2":5},"event_sender_player_id":2,"start_game_data":{"a":1},)"
         R"("player_nakama_api_user":{"1":{"id":"a","display_name":"Ali","edge_count":4,"online":true,)"
         R"("create_time":{"seconds":1700000000},"metadata":{"level":3}},"2":{"id":"b"},"3":{"id":"ignored"}}})",
         [](const auto& m) {
             auto* r = m.template As<StartGameSnapshot>();
             EXPECT_EQ(r->event_sender_player_id, P::Player_Two);
             // The nested object is not decoded but kept as compact JSON text; the user's metadata
             // below is treated the same way.
             EXPECT_EQ(r->message.start_game_data, R"({"a":1})");
             EXPECT_EQ(r->message.player_scores.at(P::Player_Two), 3);
             EXPECT_EQ(r->message.player_health.at(P::Player_One), 3);
             EXPECT_EQ(r->message.hint_cost, 12);
             EXPECT_EQ(r->message.player_fold_costs.at(P::Player_Two), 5);
             ASSERT_EQ(r->message.players_nakama_api_user.size(), 2u);  // "3" ignored for two players
             const auto& ali = r->message.players_nakama_api_user.at(P::Player_One);
             EXPECT_EQ(ali.Id, "a");
             EXPECT_EQ(ali.DisplayName, "Ali");
             EXPECT_EQ(ali.EdgeCount, 4);
             EXPECT_TRUE(ali.Online);
             // The wire carries an object with a number of seconds, and the record holds those
             // seconds as text.
             EXPECT_EQ(ali.CreateTime, "1700000000");
             EXPECT_EQ(ali.Metadata, R"({"level":3})");
             // User "b" came with an id alone, and a missing edge count reads as 1, not 0.
             EXPECT_EQ(r->message.players_nakama_api_user.at(P::Player_Two).EdgeCount, 1);
         }},
        {"107 empty: defaults and four empty users", 107, "{}",
         [](const auto& m) {
             auto* r = m.template As<StartGameSnapshot>();
             // The sender falls back to seat one here and in 116, but stays unspecified in 112.
             EXPECT_EQ(r->event_sender_player_id, P::Player_One);
             EXPECT_EQ(r->message.dot_count, 8);
             EXPECT_EQ(r->message.player_number, 4);
             EXPECT_EQ(r->message.hint_cost, 10);
             EXPECT_TRUE(r->message.player_fold_costs.empty());
             // With no player_number the count falls back to 4, and a user is made for each of
             // those seats even though the body names none.
             ASSERT_EQ(r->message.players_nakama_api_user.size(), 4u);
             for (const auto& [seat, user] : r->message.players_nakama_api_user) {
                 EXPECT_TRUE(user.Id.empty());
                 EXPECT_EQ(user.EdgeCount, 1);
                 EXPECT_FALSE(user.Online);
                 // A missing creation time is filled in, so code that reads it need not expect an
                 // empty text.
                 EXPECT_FALSE(user.CreateTime.empty());
             }
         }},
        {"108 change turn", 108, R"({"player_id":2})",
         [](const auto& m) { EXPECT_EQ(m.template As<ChangeTurnMessage>()->player_id, P::Player_Two); }},
        {"109 wait for select", 109, R"({"wait_player_id_to_select":1,)" + board1 + "}",
         [](const auto& m) {
             auto* r = m.template As<WaitForSelectMessage>();
             EXPECT_EQ(r->wait_player_id_to_select, P::Player_One);
             ASSERT_EQ(r->horizontal_lines.size(), 1u);
             ASSERT_EQ(r->horizontal_lines[0].size(), 2u);
             EXPECT_TRUE(r->horizontal_lines[0][0].is_connected);
             EXPECT_FALSE(r->horizontal_lines[0][1].is_connected);
             // A line's owner is a plain number, while a box's owner in 111 is a PlayerID.
             EXPECT_EQ(r->vertical_lines[1][0].owner_player_id, 2);
         }},
        {"110 select line", 110, R"({"player_id":4,"x":3,"y":5,"horizontal":true})",
         [](const auto& m) {
             auto* r = m.template As<SelectLineMessage>();
             EXPECT_EQ(r->player_id, P::Player_Four);
             EXPECT_EQ(r->x, 3);
             EXPECT_EQ(r->y, 5);
             EXPECT_TRUE(r->horizontal);
         }},
        {"111 capture", 111,
         R"({"player_id":1,"boxes":[[{"owner_player_id":1,"x":0,"y":0},{"x":0,"y":1}],[{},{"owner_player_id":2,"x":1,"y":1}]]})",
         [](const auto& m) {
             auto* r = m.template As<CaptureBoxMessage>();
             EXPECT_EQ(r->player_id, P::Player_One);
             // The outer index is x and the inner one y: boxes[1][1] is the entry sent with x 1
             // and y 1.
             EXPECT_EQ(r->boxes[1][1].owner_player_id, P::Player_Two);
             // The entry at x 0, y 1 was sent without an owner, which reads as a box nobody has
             // captured.
             EXPECT_EQ(r->boxes[0][1].owner_player_id, P::Player_Unspecified);
         }},
        {"112 finish by ranking", 112, R"({"event_sender_player_id":1,"ranking":{"0":["a","b"],"2":["c","d"],"first":["x"],"7":["y"]}})",
         [](const auto& m) {
             auto* r = m.template As<FinishGameMessage>();
             EXPECT_EQ(r->event_sender_player_id, P::Player_One);
             // Four keys were sent but two are kept: "0" becomes Rank1 and "2" becomes Looser,
             // while "first" is no number and "7" is no known rank, so both are dropped without
             // failing the message.
             ASSERT_EQ(r->playerRanking.size(), 2u);
             EXPECT_EQ(r->playerRanking.at(PlayerRank::Rank1), (std::vector<std::string>{"a", "b"}));
             EXPECT_EQ(r->playerRanking.at(PlayerRank::Looser), (std::vector<std::string>{"c", "d"}));
         }},
        {"112 finish by winner team 4", 112, R"({"winner_team":4})",
         [](const auto& m) {
             auto* r = m.template As<FinishGameMessage>();
             EXPECT_EQ(r->event_sender_player_id, P::Player_Unspecified);
             // The body holds no user ids; they come from the players map handed to the reader.
             // Team 4 is seats 2 and 4, so u2 and u4 win and u1 and u3 lose.
             EXPECT_EQ(r->playerRanking.at(PlayerRank::Rank1), (std::vector<std::string>{"u2", "u4"}));
             EXPECT_EQ(r->playerRanking.at(PlayerRank::Looser), (std::vector<std::string>{"u1", "u3"}));
         }},
        {"112 finish by winner team 0: a draw of everybody", 112, R"({"winner_team":0})",
         [](const auto& m) {
             // Team 0 puts all four players on the first rank and leaves no losers to list.
             EXPECT_EQ(m.template As<FinishGameMessage>()->playerRanking.at(PlayerRank::Rank1).size(), 4u);
         }},
        {"112 finish without either: an empty ranking", 112, "{}",
         [](const auto& m) { EXPECT_TRUE(m.template As<FinishGameMessage>()->playerRanking.empty()); }},
        {"113 print", 113, R"({"print":". _ ."})",
         [](const auto& m) { EXPECT_EQ(m.template As<PrintBoardMessage>()->print, ". _ ."); }},
        {"114 scores", 114, R"({"scores":{"1":2,"3":4},"hint_cost":15})",
         [](const auto& m) {
             auto* r = m.template As<ScoresMessage>();
             // Seats may be skipped: only "1" and "3" were sent, and 4 must land on seat three,
             // not on the second seat.
             EXPECT_EQ(r->scores.at(P::Player_Three), 4);
             EXPECT_EQ(r->hint_cost, 15);
         }},
        {"116 cancelled", 116, R"({"event_sender_player_id":2})",
         [](const auto& m) { EXPECT_EQ(m.template As<MatchCancelledMessage>()->event_sender_player_id, P::Player_Two); }},
        {"116 cancelled: sender defaults to seat one", 116, "{}",
         [](const auto& m) { EXPECT_EQ(m.template As<MatchCancelledMessage>()->event_sender_player_id, P::Player_One); }},
        {"117 hint result", 117, R"({"is_purchased":true,"updated_wallet":{"gems":40},)" + board1 + "}",
         [](const auto& m) {
             auto* r = m.template As<PurchaseHintResultMessage>();
             EXPECT_TRUE(r->is_purchased);
             // The whole map is compared, so a currency the server did not send must not appear
             // with a zero amount.
             EXPECT_EQ(r->updated_wallet, (std::map<std::string, int32_t>{{"gems", 40}}));
             EXPECT_EQ(r->vertical_lines.size(), 2u);
         }},
        {"118 looser", 118, R"({"looser_user_id":"c"})",
         [](const auto& m) { EXPECT_EQ(m.template As<LooserMessage>()->looser_user_id, "c"); }},
        {"119 purchased hint", 119, R"({"player_id":2,"x":1,"y":0,"horizontal":false})",
         [](const auto& m) {
             auto* r = m.template As<PurchasedHintMessage>();
             EXPECT_EQ(r->player_id, P::Player_Two);
             EXPECT_EQ(r->x, 1);
         }},
        {"120 purchased fold", 120, R"({"player_fold_costs":{"1":5,"2":0},"folder_player":1,"updated_wallet":{"coins":3,"gems":7}})",
         [](const auto& m) {
             auto* r = m.template As<PurchasedFoldMessage>();
             EXPECT_EQ(r->folder_player, P::Player_One);
             EXPECT_EQ(r->player_fold_costs.at(P::Player_One), 5);
             EXPECT_EQ(r->updated_wallet.at("coins"), 3);
         }},
        {"121 score limit not reached", 121, R"({"event_sender_player_id":2})",
         [](const auto& m) {
             EXPECT_EQ(m.template As<ScoreLimitNotReachedMessage>()->event_sender_player_id, P::Player_Two);
         }},
        {"122 joined", 122, R"({"players":{"1":"a","2":"b"}})",
         [](const auto& m) {
             EXPECT_EQ(m.template As<JoinedPlayerMessage>()->players,
                       (SeatMap<std::string>{{P::Player_One, "a"}, {P::Player_Two, "b"}}));
         }},
        {"701 finish speak: the sender's id as text", 701, "user-7",
         [](const auto& m) {
             // This body is a bare user id, not JSON, so it is passed on as text with its own
             // handling value.
             EXPECT_EQ(m.handling, ReceivedMatchHandling::Relayed);
             EXPECT_EQ(m.text, "user-7");
         }},
        {"700 start speak", 700, R"({"userID":"u","playerID":3,"photonPlayerID":9})",
         [](const auto& m) {
             auto* r = m.template As<VoiceChatMessage>();
             EXPECT_EQ(r->playerID, P::Player_Three);
             EXPECT_EQ(r->photonPlayerID, 9);
         }},
        {"702 sticker", 702, R"({"user_id":"u","sticker_name":"Sticker_1"})",
         [](const auto& m) { EXPECT_EQ(m.template As<StickerMessage>()->sticker_name, "Sticker_1"); }},
        {"703 chat", 703, R"({"user_id":"u","chat_name":"Chat_2"})",
         [](const auto& m) { EXPECT_EQ(m.template As<ChatMessage>()->chat_name, "Chat_2"); }},
        {"105 is read as 100", 105, R"({"text_error":"odd"})",
         [](const auto& m) {
             // An unknown op code is read as the unspecified one, and its body is still decoded as
             // that message, so the error text is not lost.
             EXPECT_EQ(m.opCode, M::OpCode_Server_Unspecified);
             EXPECT_EQ(m.template As<UnspecifiedMessage>()->text_error, "odd");
         }},
        {"9999 is read as 100", 9999, "{}",
         [](const auto& m) { EXPECT_EQ(m.opCode, M::OpCode_Server_Unspecified); }},
        {"500 sent back: ignored", 500, "{}",
         [](const auto& m) { EXPECT_EQ(m.handling, ReceivedMatchHandling::Ignored); }},
        {"508 sent back: not handled", 508, "{}",
         [](const auto& m) { EXPECT_EQ(m.handling, ReceivedMatchHandling::NotHandled); }},
        {"1001 test", 1001, "", [](const auto& m) { EXPECT_EQ(m.handling, ReceivedMatchHandling::Test); }},
    };
    // Seats to user ids, given to every read; the winner team cases of 112 build their rankings
    // from it.
    const SeatMap<std::string> players{
        {P::Player_One, "u1"}, {P::Player_Two, "u2"}, {P::Player_Three, "u3"}, {P::Player_Four, "u4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto message = ReadMatchMessage(c.opCode, c.body, players);
        // ASSERT leaves the whole test, so a refused message never reaches its check, which would
        // read a record that may not be there. The reason is printed from why.
        ASSERT_NE(message.handling, ReceivedMatchHandling::Refused) << message.why;
        // The number from the wire is kept even when opCode was replaced: 9999 is classed as
        // unspecified but still reported as 9999.
        EXPECT_EQ(message.wireOpCode, c.opCode);
        c.check(message);
    }
    // Written by the 508 row, whose body is "{}"; the line after it belongs to the 1001 row. Both
    // are looked up after the loop because the capture spans all rows.
    EXPECT_TRUE(console.Contains("NOT HANDLED OpCode_Client_CalculatedHint, message: {}"));
    EXPECT_TRUE(console.Contains("Received OpCode_Client_Test matchOpCode: OpCode_Client_Test"));
}

TEST(MatchMessageCodec, DecodesTheRejoinSnapshotWithItsDefaults) {
    // Nearly every key is present here, with values that differ from the defaults checked in the
    // second half, so a key that is not read shows up.
    auto full = MatchMessageCodec::DecodeRejoin(
        R"({"your_player_id":2,"rejoin_data":{"r":1},"player_scores":{"1":1,"2":2},"player_health":{"1":3,"2":3},)"
        R"("player_number":2,"player_nakama_api_user":{"1":{"id":"a"},"2":{"id":"b"},"3":{"id":"c"},"4":{"id":"d"}},)"
        R"("arena_name":"4_8_0","turn_time_normal_remaining_second":7.5,"captured_box_count":1,)"
        R"("current_turn_player_id":1,"turn_time_normal_sec":20,)"
        R"("horizontal_lines":[[{},{}]],"vertical_lines":[[{}],[{}]],"boxes":[[{"owner_player_id":2,"x":0,"y":0}]],)"
        R"("last_sent_select_line_message":{"player_id":1,"x":0,"y":1,"horizontal":true},)"
        R"("left_user_ids":["c"],"looser_user_ids":[]})");
    EXPECT_EQ(full.your_player_id, PlayerID::Player_Two);
    EXPECT_EQ(full.rejoin_data, R"({"r":1})");
    EXPECT_EQ(full.start.players_nakama_api_user.size(), 2u);  // "3" and "4" ignored for two players
    EXPECT_EQ(full.arena_name, "4_8_0");
    EXPECT_FLOAT_EQ(full.turn_time_normal_remaining_second, 7.5f);
    EXPECT_EQ(full.current_turn_player_id, PlayerID::Player_One);
    EXPECT_EQ(full.turn_time_normal_sec, 20);
    EXPECT_EQ(full.boxes[0][0].owner_player_id, PlayerID::Player_Two);
    // The last line is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(full.last_sent_select_line_message);
    EXPECT_EQ(full.last_sent_select_line_message->y, 1);
    EXPECT_EQ(full.left_user_ids, std::vector<std::string>{"c"});

    // Only the last line is sent, so every other value checked below is a default. The line has an
    // x of 3, yet it is dropped whole because of its seat.
    auto bare = MatchMessageCodec::DecodeRejoin(R"({"last_sent_select_line_message":{"player_id":0,"x":3}})");
    EXPECT_EQ(bare.your_player_id, PlayerID::Player_Unspecified);
    EXPECT_EQ(bare.arena_name, "2_8_0");
    EXPECT_FLOAT_EQ(bare.turn_time_normal_remaining_second, 10);
    EXPECT_EQ(bare.turn_time_normal_sec, 15);
    EXPECT_EQ(bare.start.player_number, 4);
    EXPECT_EQ(bare.start.hint_cost, 10);
    // Follows from the default player_number of 4, just as in the empty 107 message.
    EXPECT_EQ(bare.start.players_nakama_api_user.size(), 4u);
    EXPECT_FALSE(bare.last_sent_select_line_message);  // seat 0 means no last line
}

// The comparison is on exact text, so key order, spacing and key spelling are all part of the
// contract; reordering the fields an encoder writes breaks this test even though the JSON would
// mean the same.
TEST(MatchMessageCodec, EncodesEveryClientMessageByteForByte) {
    namespace Codec = MatchMessageCodec;
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    const Case cases[] = {
        {"500", Codec::Encode(WaitForSelectFinishedMessage{{}, P::Player_Two, 3, 4, true}),
         R"({"player_id":2,"x":3,"y":4,"horizontal":true})"},
        {"501", Codec::Encode(PlayerLeftMatchMessage{{}, "u-1", P::Player_One}), R"({"user_id":"u-1","player_id":1})"},
        {"505", Codec::Encode(PlayerPrintBoardMessage{{}, "u-1", P::Player_Four}),
         R"({"user_id":"u-1","player_id":4})"},
        {"508", Codec::Encode(HintMessage{{}, 0, 7, false}), R"({"x":0,"y":7,"horizontal":false})"},
        {"700 for seat 3", Codec::Encode(VoiceChatMessage{{}, "u-1", P::Player_Three, 12}),
         R"({"userID":"u-1","playerID":3,"photonPlayerID":12})"},
        {"702", Codec::Encode(StickerMessage{{}, "u-1", "Sticker_Cat"}),
         R"({"user_id":"u-1","sticker_name":"Sticker_Cat"})"},
        {"703 with Persian text", Codec::Encode(ChatMessage{{}, "u-1", "سلام"}),
         R"({"user_id":"u-1","chat_name":"سلام"})"},
        {"text that needs escaping", Codec::Encode(StickerMessage{{}, "a\"b\\c\n", ""}),
         R"({"user_id":"a\"b\\c\n","sticker_name":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.body, c.expected);
    }
}

// Encodes a snapshot and decodes it again, which ties the two directions together: a key renamed
// on one side alone would come back as its default. The values are chosen to differ from those
// defaults and from each other.
TEST(MatchMessageCodec, ServerRecordsRoundTripThroughTheirWireForm) {
    namespace Codec = MatchMessageCodec;
    RejoinSnapshot snapshot;
    snapshot.your_player_id = P::Player_Three;
    snapshot.start.player_number = 4;
    snapshot.start.hint_cost = 20;
    // Each seat gets its own user and a score equal to its number, so swapped seats cannot go
    // unnoticed.
    for (int seat = 1; seat <= 4; ++seat) {
        snapshot.start.players_nakama_api_user[static_cast<PlayerID>(seat)] = User("u" + std::to_string(seat));
        snapshot.start.player_scores[static_cast<PlayerID>(seat)] = seat;
    }
    snapshot.arena_name = "4_8_2";
    // The sizes fit a board of 2 by 2 boxes: 2 by 3 horizontal lines and 3 by 2 vertical ones. As
    // the two shapes differ, exchanging the grids or their indexes would be seen.
    snapshot.horizontal_lines.assign(2, std::vector<LineData>(3));
    snapshot.vertical_lines.assign(3, std::vector<LineData>(2));
    // The last cell of the grid; with x and y swapped, [2][1] would lie outside it.
    snapshot.horizontal_lines[1][2] = LineData{4, true};
    snapshot.boxes.assign(2, std::vector<BoxData>(2));
    snapshot.boxes[1][0] = BoxData{P::Player_Four, 1, 0};
    // The seat must be a real one, since decoding treats seat 0 as no last line and the
    // dereference near the end relies on the value being there.
    snapshot.last_sent_select_line_message = SelectLineMessage{{}, P::Player_Four, 1, 2, true};
    snapshot.left_user_ids = {"u1"};

    auto back = Codec::DecodeRejoin(Codec::Encode(snapshot));
    EXPECT_EQ(back.your_player_id, snapshot.your_player_id);
    EXPECT_EQ(back.start.players_nakama_api_user, snapshot.start.players_nakama_api_user);
    EXPECT_EQ(back.start.player_scores, snapshot.start.player_scores);
    // Compares the whole grid, so the untouched lines must also come back unowned and not
    // connected, not just the one set above.
    EXPECT_EQ(back.horizontal_lines, snapshot.horizontal_lines);
    EXPECT_EQ(back.boxes, snapshot.boxes);
    EXPECT_EQ(back.last_sent_select_line_message->x, 1);
    EXPECT_EQ(back.left_user_ids, snapshot.left_user_ids);
}

}  // namespace
