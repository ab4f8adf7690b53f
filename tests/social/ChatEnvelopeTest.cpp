// The chat envelope: "TYPE" and "DATA" in that order, the payload's JSON carried as a string so
// that quotes, backslashes and Persian survive both levels; and content that is no envelope.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "social/ChatEnvelope.h"

TEST(ChatEnvelope, TextRoundTripsThroughBothLevels) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::vector<Case> cases{
        {"plain", "hi"},
        {"a double quote", "he said \"hi\""},
        {"a backslash", "C:\\path\\"},
        {"Persian", "سلام دوست من"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string content = ChatEnvelope::OfText(c.text).ToJson();
        const auto read = ChatEnvelope::Parse(content);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->TYPE, "String");
        EXPECT_EQ(read->Text(), c.text);
        EXPECT_FALSE(read->Sticker());
    }
}

TEST(ChatEnvelope, WritesTheExactShape) {
    EXPECT_EQ(ChatEnvelope::OfText("hi").ToJson(), R"({"TYPE":"String","DATA":"\"hi\""})");
    EXPECT_EQ(ChatEnvelope::OfText("hi").DATA.size(), 4u);
    // Persian is carried as it is, not as \u escapes.
    EXPECT_EQ(ChatEnvelope::OfText("سلام").ToJson(), "{\"TYPE\":\"String\",\"DATA\":\"\\\"سلام\\\"\"}");
    EXPECT_EQ(ChatEnvelope::OfSticker(StickerChatDataType("Sticker_Cat")).ToJson(),
              R"({"TYPE":"StickerChatDataType","DATA":"{\"stickerName\":\"Sticker_Cat\"}"})");
}

TEST(ChatEnvelope, StickerReadsBackByName) {
    const auto read = ChatEnvelope::Parse(ChatEnvelope::OfSticker(StickerChatDataType("Sticker_Cat")).ToJson());
    ASSERT_TRUE(read && read->Sticker());
    EXPECT_EQ(read->Sticker()->stickerName, "Sticker_Cat");
    EXPECT_FALSE(read->Text());
}

TEST(ChatEnvelope, ContentThatIsNoEnvelopeReadsAsNone) {
    for (const char* content : {"", "not json", "[]", "{}", R"({"TYPE":"String"})", R"({"TYPE":1,"DATA":"\"x\""})",
                                R"({"TYPE":"String","DATA":5})"}) {
        SCOPED_TRACE(content);
        EXPECT_FALSE(ChatEnvelope::Parse(content));
    }
    // An envelope whose DATA does not read as its TYPE gives no payload.
    const auto broken = ChatEnvelope::Parse(R"({"TYPE":"StickerChatDataType","DATA":"\"x\""})");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->Sticker());
}
