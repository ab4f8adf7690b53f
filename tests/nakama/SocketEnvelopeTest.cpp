// The socket's envelope: what the client accepts from the server and what it writes.
#include <gtest/gtest.h>

#include "sdk/nakama/RealtimeEnvelope.h"

namespace {

using Json = NakamaJson::Json;

// Decoding splits the text into cid, kind and body. A reply is told from an event by having a cid,
// and the kind is the name of the one field beside it.
TEST(SocketEnvelope, ReadsRepliesEventsAndEmptyReplies) {
    struct Case {
        const char* name;
        const char* text;
        // No value means the envelope had no cid or a null one, which marks it as an event.
        std::optional<std::string> cid;
        std::string kind;
    };
    const Case cases[] = {
        // The server's whitespace is random on purpose.
        {"reply", R"({"cid":"2", "rpc":{"id":"echo", "payload":"{}"}})", "2", "rpc"},
        {"event", R"({"match_data":{"match_id":"m.","op_code":"1"}})", std::nullopt, "match_data"},
        {"empty reply", R"({"cid":"7"})", "7", ""},
        {"empty message object", R"({"cid":"3","pong":{}})", "3", "pong"},
        {"null field is unset", R"({"cid":"4","status":null,"party":{"party_id":"p"}})", "4", "party"},
        {"null cid is no cid", R"({"cid":null,"notifications":{}})", std::nullopt, "notifications"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = DecodeEnvelope(c.text);
        ASSERT_TRUE(decoded.ok()) << decoded.error.ToString();
        EXPECT_EQ(decoded.value.cid, c.cid);
        EXPECT_EQ(decoded.value.kind, c.kind);
        // Holds for the empty reply too: its kind is empty, but the body is still an object whose
        // fields can be looked up.
        EXPECT_TRUE(decoded.value.body.is_object());
    }
}

TEST(SocketEnvelope, RefusesWhatIsNotOneEnvelope) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Some rows are not JSON, others are JSON of the wrong shape. Both end as Decode errors,
    // including the empty text.
    const Case cases[] = {
        {"not JSON", "not json at all"},
        {"truncated", R"({"cid":"1","rpc":{"id":"a")"},
        {"an array", R"([{"cid":"1"}])"},
        {"a string", R"("rpc")"},
        {"numeric cid", R"({"cid":1,"rpc":{}})"},
        {"two messages", R"({"cid":"1","rpc":{},"match":{}})"},
        {"message not an object", R"({"match_data":"abc"})"},
        {"message a list", R"({"notifications":[]})"},
        {"empty text", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = DecodeEnvelope(c.text);
        EXPECT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error.kind, NakamaErrorKind::Decode);
    }
}

TEST(SocketEnvelope, WritesCidOnlyForRequestsThatExpectAReply) {
    Json body = Json::object();
    body["match_id"] = "m1.";
    // Parsed back before comparing, so the order of fields and the spacing do not matter.
    auto withCid = Json::parse(EncodeEnvelope("12", "match_leave", body));
    EXPECT_EQ(withCid["cid"], "12");
    EXPECT_EQ(withCid["match_leave"]["match_id"], "m1.");
    // The size proves that nothing was written besides the cid and the message.
    EXPECT_EQ(withCid.size(), 2u);

    // An empty cid means no reply is expected; the field is then left out, not written as an empty
    // string.
    auto withoutCid = Json::parse(EncodeEnvelope("", "match_data_send", body));
    EXPECT_FALSE(withoutCid.contains("cid"));
    EXPECT_EQ(withoutCid.size(), 1u);

    // A request with nothing to say still carries an object: the server refuses a bare null.
    auto empty = Json::parse(EncodeEnvelope("1", "status_update", Json()));
    EXPECT_TRUE(empty["status_update"].is_object());
}

// The bytes ff and fe cannot occur in valid UTF-8, and nlohmann's dump throws on such text by
// default. The encoder therefore has to choose another way of handling them.
TEST(SocketEnvelope, BrokenUtf8FromTheCallerDoesNotThrow) {
    Json body = Json::object();
    body["content"] = std::string("{\"t\":\"\xff\xfe\"}");
    std::string text;
    ASSERT_NO_THROW(text = EncodeEnvelope("1", "channel_message_send", body));
    // Not throwing is not enough: what was written must still be valid JSON.
    EXPECT_TRUE(NakamaJson::Parse(text).has_value());
}

}  // namespace
