/*
 * Turns account, match and friend records into player profiles through
 * NakamaExtension::GetNakamaUserData and checks what comes out. The metadata is a JSON text inside
 * the record: absent or null keys take defaults, and a value of the wrong type fails the whole
 * conversion. The outcome is a result with `ok`, `value` and `error`, so the tests assert `ok`
 * before they read the value. UserWith supplies the same account each time with other metadata.
 * The last test leaves the records aside and writes a profile to JSON and back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "server/NakamaExtension.h"
#include "server/NakamaUserData.h"

namespace {

using json = nlohmann::ordered_json;

NakamaUser UserWith(std::string metadata) {
    NakamaUser user;
    user.id = "u-1";
    user.username = "4821";
    user.displayName = "مهسا";
    user.avatarUrl = "cosmetic_avatar_03";
    user.metadata = std::move(metadata);
    // Calendar days plus hours on the system clock are a UTC instant, which is why the first test
    // can expect exactly 2026-03-04T05:00:00Z on any machine.
    user.createTime = std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours{5};
    return user;
}

TEST(NakamaUserDataTest, EmptyMetadataGivesEveryDefault) {
    // Without a last-online key the profile takes the current time, so this earlier reading is its
    // lower bound.
    const auto before = DateTime::UtcNow();
    auto built = NakamaExtension::GetNakamaUserData(UserWith("{}"));
    ASSERT_TRUE(built.ok()) << built.error.ToString();
    const auto& p = built.value;
    EXPECT_EQ(p.UserID, "u-1");
    EXPECT_EQ(p.DisplayName, "مهسا");
    EXPECT_EQ(p.AvatarName, "cosmetic_avatar_03");
    EXPECT_EQ(p.Level, 1);
    EXPECT_EQ(p.XP, 0);
    EXPECT_EQ(p.Frame, "cosmetic_frame_default");
    EXPECT_EQ(p.Banner, "cosmetic_banner_default");
    EXPECT_EQ(p.Logo, "cosmetic_logo_default");
    EXPECT_EQ(p.Badge, "cosmetic_badge_default");
    EXPECT_EQ(p.Line, "cosmetic_line_default");
    EXPECT_EQ(p.Board, "cosmetic_board_default");
    EXPECT_EQ(p.TotalEarnedCoins + p.TotalEarnedGems + p.TotalPlayedMatch + p.TotalWinMatch + p.TotalLostMatch, 0);
    EXPECT_FALSE(p.IsVoiceChatEnabled);
    EXPECT_EQ(p.InviterUserID, "");
    // The minimum date stands for "not banned".
    EXPECT_EQ(p.UnbanDateTime, DateTime::MinValue());
    EXPECT_EQ(p.LastOnlineDateTime.kind, DateTimeKind::Utc);
    EXPECT_GE(p.LastOnlineDateTime.instant, before.instant);
    EXPECT_EQ(p.CreatedDateTime.ToIsoString(), "2026-03-04T05:00:00Z");
}

TEST(NakamaUserDataTest, MetadataValuesAndDates) {
    struct Case {
        const char* name;
        const char* metadata;
        std::function<void(const NakamaUserData&)> check;
    };
    // Numbers may come as text: xp "120" reads as 120. A ban time of 0 means no ban and gives the
    // minimum date, not 1970.
    const std::vector<Case> cases = {
        {"values", R"({"level": 7, "xp": "120", "frame": "", "total_earned_gems": 9, "is_voice_chat_enabled": true,
                      "inviterUserID": "u-9", "last_online_time_unix": 1798389351})",
         [](const NakamaUserData& p) {
             EXPECT_EQ(p.Level, 7);
             EXPECT_EQ(p.XP, 120);
             EXPECT_EQ(p.Frame, "");  // an empty name stays empty
             EXPECT_EQ(p.TotalEarnedGems, 9);
             EXPECT_TRUE(p.IsVoiceChatEnabled);
             EXPECT_EQ(p.InviterUserID, "u-9");
             EXPECT_EQ(p.LastOnlineDateTime, DateTime::FromUnixSeconds(1798389351));
         }},
        {"nulls take the defaults", R"({"level": null, "frame": null})",
         [](const NakamaUserData& p) {
             EXPECT_EQ(p.Level, 1);
             EXPECT_EQ(p.Frame, "cosmetic_frame_default");
         }},
        {"no ban", R"({"unban_time": 0})", [](const NakamaUserData& p) { EXPECT_TRUE(p.UnbanDateTime.IsMinValue()); }},
        {"a ban ends in local time", R"({"unban_time": 1798389351})",
         [](const NakamaUserData& p) {
             // Only the kind is local; the instant is still the second that was sent.
             EXPECT_EQ(p.UnbanDateTime.kind, DateTimeKind::Local);
             EXPECT_EQ(p.UnbanDateTime.ToUnixSeconds(), 1798389351);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto built = NakamaExtension::GetNakamaUserData(UserWith(c.metadata));
        ASSERT_TRUE(built.ok()) << built.error.ToString();
        c.check(built.value);
    }
}

TEST(NakamaUserDataTest, MalformedMetadataFailsWithALoggedError) {
    // Has to exist before the conversions, since it collects what they log.
    ConsoleCapture console;
    // In turn: no JSON at all, JSON that is not an object, a word for a number, a fraction for a
    // whole number, a number past the 32-bit limit of 2147483647, an object for a text, and 3 for
    // a flag.
    for (const char* metadata : {"not json", "[1]", R"({"level": "high"})", R"({"level": 1.5})",
                                 R"({"xp": 99999999999})", R"({"frame": {"a": 1}})", R"({"is_voice_chat_enabled": 3})"}) {
        SCOPED_TRACE(metadata);
        auto built = NakamaExtension::GetNakamaUserData(UserWith(metadata));
        EXPECT_FALSE(built.ok());
        // The failure is returned as a value of kind Decode; no exception is expected.
        EXPECT_EQ(built.error.kind, NakamaErrorKind::Decode);
    }
    EXPECT_TRUE(console.Contains("[Error] :: GetNakamaUserData"));
}

TEST(NakamaUserDataTest, MatchRecordCarriesNoInviterOrBan) {
    NakamaMatchUserRecord record{"u-2", "77", "bob", "", R"({"inviterUserID": "u-9", "unban_time": 5, "level": 3})",
                                 "1798389351"};
    auto built = NakamaExtension::GetNakamaUserData(record);
    ASSERT_TRUE(built.ok()) << built.error.ToString();
    // Both keys are in the metadata and are passed over for a match record, while the level beside
    // them is read.
    EXPECT_EQ(built.value.InviterUserID, "");
    EXPECT_TRUE(built.value.UnbanDateTime.IsMinValue());
    EXPECT_EQ(built.value.Level, 3);
    EXPECT_EQ(built.value.CreatedDateTime, DateTime::FromUnixSeconds(1798389351));

    // A match record carries its creation time as Unix seconds in text, so an ISO date makes the
    // conversion fail.
    record.createTime = "2026-01-01T00:00:00Z";
    EXPECT_FALSE(NakamaExtension::GetNakamaUserData(record).ok());
}

// Any 64-bit count a record holds becomes a date of a four-digit year, never an overflow.
TEST(NakamaUserDataTest, TimesBeyondTheFourDigitYearsAreHeldToTheirEnds) {
    struct Case {
        std::string seconds;
        std::string iso;
    };
    // 253402300799 and -62135596800 are the exact first and last seconds that fit, in reverse
    // order; the larger counts must end on the same dates. 0 shows that an ordinary value passes
    // unchanged.
    const Case cases[] = {
        {"666666666666333266", "9999-12-31T23:59:59Z"},
        {"9223372036854775807", "9999-12-31T23:59:59Z"},
        {"253402300799", "9999-12-31T23:59:59Z"},
        {"-9223372036854775808", "0001-01-01T00:00:00Z"},
        {"-62135596800", "0001-01-01T00:00:00Z"},
        {"0", "1970-01-01T00:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The same count travels two ways: as a JSON number in the metadata and as the record's
        // creation text.
        auto built = NakamaExtension::GetNakamaUserData(NakamaMatchUserRecord{
            "u-2", "77", "bob", "", R"({"last_online_time_unix": )" + c.seconds + "}", c.seconds});
        ASSERT_TRUE(built.ok()) << built.error.ToString();
        EXPECT_EQ(built.value.CreatedDateTime.ToIsoString(), c.iso);
        if (c.seconds != "0") {
            EXPECT_EQ(built.value.LastOnlineDateTime.ToIsoString(), c.iso);
        }
    }
    // In milliseconds the largest count is still about 9.2e15 seconds, far past year 9999, so this
    // way in needs the limit too.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MAX).ToIsoString(), "9999-12-31T23:59:59Z");
    EXPECT_EQ(DateTime::FromUnixMilliseconds(INT64_MIN).ToIsoString(), "0001-01-01T00:00:00Z");
}

TEST(NakamaUserDataTest, FriendRecordGivesItsUsersProfile) {
    Friend entry;
    entry.user = UserWith(R"({"level": 4})");
    entry.state = 2;
    auto fromFriend = NakamaExtension::GetNakamaUserData(entry);
    auto fromUser = NakamaExtension::GetNakamaUserData(entry.user);
    ASSERT_TRUE(fromFriend.ok());
    // Neither record has a last-online time, so each conversion read the clock for itself. Copying
    // one over lets the whole profiles be compared.
    fromFriend.value.LastOnlineDateTime = fromUser.value.LastOnlineDateTime;  // both "now"
    EXPECT_EQ(fromFriend.value, fromUser.value);
}

TEST(NakamaUserDataTest, JsonRoundTripKeepsEveryValueAndTheGemsKey) {
    // The quotation marks inside the name check that the writer escapes them.
    NakamaUserData p("u-1", "4821", "نام \"با\" نقل", "avatar", 12);
    // The missing banner must be written as null and not left out, as the count of 22 keys and the
    // null check below require.
    p.SetCosmetics("f", std::nullopt, "l", "b", "line", "board");
    p.SetXP(340);
    p.SetStats(1, 2, 3, 4, 5);
    p.SetDateTimes(DateTime::FromUnixSeconds(1700000000), DateTime::FromUnixSeconds(1800000000));
    p.SetInviterUserID("u-7");
    p.SerUnBanTime(DateTime::FromUnixSeconds(1900000000).ToLocalTime());

    const json written = json::parse(p.ToString());
    EXPECT_EQ(written.size(), 22u);
    // The gems total, the 2 given to SetStats, is stored under last_updated. Saved profiles are
    // read by that key, so renaming it would break the round trip.
    EXPECT_EQ(written.at("last_updated"), 2);
    EXPECT_FALSE(written.contains("TotalEarnedGems"));
    EXPECT_TRUE(written.at("Banner").is_null());
    EXPECT_EQ(written.at("CreatedDateTime"), "2023-11-14T22:13:20Z");

    NakamaUserData back = written.get<NakamaUserData>();
    EXPECT_EQ(back, p);

    const json empty = NakamaUserData();
    EXPECT_TRUE(empty.at("UserID").is_null());
    // Written without the Z that a UTC date such as CreatedDateTime gets.
    EXPECT_EQ(empty.at("UnbanDateTime"), "0001-01-01T00:00:00");
    // The null texts and the minimum date of an untouched profile also read back as they were.
    EXPECT_EQ(empty.get<NakamaUserData>(), NakamaUserData());
}

}  // namespace
