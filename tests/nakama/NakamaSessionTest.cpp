// The session's claims, read from the token the server signed, and its expiry against a time
// the caller passes in.
#include <gtest/gtest.h>

#include <chrono>

#include "sdk/nakama/NakamaJson.h"
#include "sdk/nakama/NakamaSession.h"
#include "tests/support/TestServerTokens.h"

namespace {

using namespace std::chrono;
using nlohmann::json;

// The key can be any text because Restore takes no key and so cannot check a signature; SignJwt is
// used for the three-part form that Restore takes apart.
std::string Token(const json& claims) { return detail::SignJwt(claims, "any key: the client does not check it"); }

NakamaTimePoint At(int64_t unixSeconds) { return NakamaTimePoint(seconds(unixSeconds)); }

TEST(NakamaSession, ClaimsAreReadFromTheToken) {
    // A token as v3.18 writes it: no "iat".
    json claims{{"tid", "97b8"}, {"uid", "d3e0"}, {"usn", "alice"}, {"vrs", {{"k", "v"}}}, {"exp", 1798389351}};
    // The refresh token is a copy that differs in "exp" alone, 3600 seconds later, so swapping the
    // two expiries would fail the checks below.
    json refresh = claims;
    refresh["exp"] = 1798392951;
    auto session = NakamaSession::Restore(Token(claims), Token(refresh), true);
    ASSERT_TRUE(session.ok()) << session.error.ToString();
    EXPECT_EQ(session.value.UserId(), "d3e0");
    EXPECT_EQ(session.value.Username(), "alice");
    EXPECT_EQ(session.value.TokenId(), "97b8");
    EXPECT_EQ(session.value.Vars().at("k"), "v");
    // Created is the third argument given to Restore, not a claim in the token.
    EXPECT_TRUE(session.value.Created());
    EXPECT_EQ(session.value.ExpireTime(), At(1798389351));
    EXPECT_EQ(session.value.RefreshExpireTime(), At(1798392951));
    EXPECT_FALSE(session.value.IssuedAt());
}

TEST(NakamaSession, ExpiryIsJudgedAgainstTheGivenTime) {
    json claims{{"uid", "u"}, {"usn", "123456"}, {"exp", 1000}, {"iat", 940}};
    json refresh{{"uid", "u"}, {"exp", 2000}};
    auto session = NakamaSession::Restore(Token(claims), Token(refresh)).ValueOrThrow();
    EXPECT_EQ(session.IssuedAt(), At(940));
    // The limit is inclusive: with "exp" at 1000, 999 is still good and 1000 is already expired.
    EXPECT_FALSE(session.IsExpired(At(999)));
    EXPECT_TRUE(session.IsExpired(At(1000)));  // "exp" is the first moment the token is no longer good
    EXPECT_FALSE(session.IsRefreshExpired(At(1000)));
    EXPECT_TRUE(session.IsRefreshExpired(At(2000)));

    // An empty refresh token is accepted, unlike a malformed one, and counts as expired even at
    // time 0.
    auto noRefresh = NakamaSession::Restore(Token(claims), "").ValueOrThrow();
    EXPECT_TRUE(noRefresh.IsRefreshExpired(At(0)));
}

TEST(NakamaSession, ATokenThatIsNotASessionJwtIsRefused) {
    std::string good = Token({{"uid", "u"}, {"exp", 1000}});
    // Builds a token with three parts whose first and last are fixed, so a refusal has to come
    // from the claims text under test.
    auto middle = [](const std::string& claimsText) {
        return "eyJhbGciOiJIUzI1NiJ9." + detail::Base64UrlEncode(claimsText) + ".sig";
    };
    struct Case {
        const char* name;
        std::string token;
        std::string refresh;
    };
    // The first rows break the token's shape, the middle ones its claims. The last row pairs a
    // good token with a bad refresh token, so an accepted first token must not hide a failure in
    // the second.
    const Case cases[] = {
        {"empty", "", ""},
        {"one part", "abc", ""},
        {"four parts", good + ".x", ""},
        {"claims not base64", "a.!!!.c", ""},
        {"claims not JSON", middle("not json"), ""},
        {"claims a list", middle("[1]"), ""},
        {"no expiry", middle(R"({"uid":"u"})"), ""},
        {"expiry as text", middle(R"({"uid":"u","exp":"soon"})"), ""},
        {"no user", middle(R"({"exp":1000})"), ""},
        {"vars not strings", middle(R"({"uid":"u","exp":1,"vrs":{"k":1}})"), ""},
        {"a bad refresh token", good, "garbage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = NakamaSession::Restore(c.token, c.refresh);
        // ASSERT ends the test at the first token wrongly accepted; the trace then names its row.
        ASSERT_FALSE(session.ok());
        EXPECT_EQ(session.error.kind, NakamaErrorKind::Decode);
    }
}

TEST(NakamaSession, AFarExpiryDoesNotOverflowTheClock) {
    // 1e300 seconds is far beyond the roughly 9.2e18 that a signed 64-bit count can hold. A plain
    // cast would be undefined and could land in the past, so the expiry has to be limited before
    // it becomes a time point.
    auto session = NakamaSession::Restore(Token({{"uid", "u"}, {"exp", 1e300}}), "").ValueOrThrow();
    EXPECT_FALSE(session.IsExpired(system_clock::now()));
}

}  // namespace
