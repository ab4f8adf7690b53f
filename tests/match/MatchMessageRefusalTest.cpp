// What a hostile or broken server may send: every such body is refused with a warning that
// names the op code and the reason, and nothing of it is kept.
#include <gtest/gtest.h>

#include <string>

#include "engine/Console.h"
#include "match/MatchMessageReader.h"

namespace {

// Runs one table of bad bodies through ReadMatchMessage, a row at a time. Each row pairs an op
// code with a body and a piece of the expected reason, and the loop checks the returned handling,
// record and reason, then the console. Rows share no state, so they can be added or reordered
// freely.
TEST(MatchMessageRefusal, RefusesBodiesThatCannotBeTrusted) {
    struct Case {
        const char* name;
        int64_t opCode;
        // Owns its bytes: the over-limit row is concatenated at run time, and a plain pointer to
        // that temporary would dangle.
        std::string body;
        const char* reason;  // a fragment of the logged reason
    };
    // A board of n boxes a side has n by n+1 horizontal lines and n+1 by n vertical ones. In
    // "grids of two boards" the 1 by 2 grid means n = 1 and the 3 by 2 grid n = 2, though neither
    // is ragged. The over-limit body wraps the maximum count of letters in 8 more bytes.
    const Case cases[] = {
        {"not JSON", 110, "{\"player_id\":", "not JSON"},
        {"not an object", 110, "[1,2]", "not a JSON object"},
        {"a seat above four", 108, R"({"player_id":5})", "names seat 5"},
        {"a negative seat", 110, R"({"player_id":-1,"x":0,"y":0})", "names seat -1"},
        {"a seat as text", 108, R"({"player_id":"2"})", "not an integer"},
        {"a fractional number", 110, R"({"player_id":1,"x":1.5})", "'x' is not an integer"},
        {"a number past 32 bits", 114, R"({"hint_cost":4294967296})", "out of range"},
        {"a seat map key that is no seat", 114, R"({"scores":{"7":1}})", "key '7' of 'scores' is not a seat"},
        {"a seat map key that is a name", 122, R"({"players":{"Player_One":"a"}})", "is not a seat"},
        {"a ragged grid", 109,
         R"({"horizontal_lines":[[{},{}],[{}]],"vertical_lines":[[{}],[{}],[{}]]})", "different lengths"},
        {"grids of two boards", 109,
         R"({"horizontal_lines":[[{},{}]],"vertical_lines":[[{},{}],[{},{}],[{},{}]]})", "not one square board"},
        {"a grid cell that is no object", 109, R"({"horizontal_lines":[[1]]})", "not an object"},
        {"a line owner above four", 117, R"({"horizontal_lines":[[{"owner_player_id":9},{}]],"vertical_lines":[[{}],[{}]]})",
         "names seat 9"},
        {"a player number of three", 107, R"({"player_number":3})", "not 2 or 4"},
        {"a ranking list of numbers", 112, R"({"ranking":{"0":[1,2]}})", "not a text"},
        {"a wallet amount as text", 120, R"({"updated_wallet":{"gems":"5"}})", "not an integer"},
        {"a user whose edge count is text", 107, R"({"player_nakama_api_user":{"1":{"edge_count":"x"}}})",
         "'edge_count' is not an integer"},
        {"rejoin grids of the wrong shape", 101,
         R"({"horizontal_lines":[[{}]],"vertical_lines":[[{}],[{}]],"boxes":[]})", "not one square board"},
        {"rejoin boxes beyond its board", 101,
         R"({"horizontal_lines":[[{},{}]],"vertical_lines":[[{}],[{}]],"boxes":[[{},{}],[{},{}]]})", "on a board of 1"},
        {"rejoin remaining time that is not a number", 101, R"({"turn_time_normal_remaining_second":"10"})",
         "not a number"},
        {"an unknown op code with a body that is not JSON", 9999, "\x01\x02", "not JSON"},
        {"a body over the limit", 114, "{\"x\":\"" + std::string(kMaxMatchMessageBytes, 'a') + "\"}", "over the limit"},
        {"text that is not UTF-8", 103, "{\"left_user_id\":\"\xff\xfe\"}", "not JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row and before the read, because the prefix checked below is the same
        // for every row and an earlier row's warning would satisfy it.
        ConsoleCapture console;
        auto message = ReadMatchMessage(c.opCode, c.body);
        EXPECT_EQ(message.handling, ReceivedMatchHandling::Refused);
        // Matters most where good fields precede the bad one, as player_id 1 does before x 1.5.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(message.record));
        EXPECT_NE(message.why.find(c.reason), std::string::npos) << message.why;
        EXPECT_TRUE(console.Contains("Refused match message ")) << "no warning logged";
    }
}

}  // namespace
