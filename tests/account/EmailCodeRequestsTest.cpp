/*
 * Exercises the e-mail code exchange against a local test server, then the parsing of the
 * configuration that holds its two addresses and the reward. The fixture takes its addresses from
 * the code service, so a request travels the whole way; world.Await runs the request task to its
 * status number, and codes.Requests() then shows what arrived, in order. The configuration test at
 * the end needs no server and works on strings alone.
 */
#include "server/EmailCodeRequests.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "framework/platform/SentryManager.h"
#include "server/EmailVerificationData.h"
#include "tests/framework/NetworkTestWorld.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerCodeService.h"

namespace {

class EmailCodeRequestsTest : public ::testing::Test {
protected:
    // The body runs after the members below are built, so the registration follows the world's own
    // set-up.
    EmailCodeRequestsTest() { ServiceLocator::Register(std::make_shared<SentryManager>(true)); }

    EmailCodeRequester Requester() const { return {"SHARED-PASSWORD", "device-42", Market::Myket, 317}; }

    NetworkTestWorld world;
    TestServer server;
    // Members are built in this order: the service needs the server, and the addresses need the
    // service's base.
    TestCodeService codes{server};
    EmailVerificationData urls = DefaultEmailVerificationData(codes.BaseUrl());
};

TEST_F(EmailCodeRequestsTest, BodiesCarryTheirKeysInOrderAndPlayerTextAsText) {
    // Compared as text, since parsing both sides would lose the key order. The market goes out as
    // its number, 1 here.
    EXPECT_EQ(OtpRequestBody("a\"b@c.d", Requester()),
              R"({"email":"a\"b@c.d","password":"SHARED-PASSWORD","device_id":"device-42","market":1,"current_bundle":317})");
    // The code holds one backslash, which JSON doubles; its outer spaces are kept, not trimmed.
    EXPECT_EQ(VerifyRequestBody("a@b.c", " 12\\34 "), R"({"email":"a@b.c","otp":" 12\\34 "})");
}

TEST_F(EmailCodeRequestsTest, TheStatusOfEveryAnswerComesBack) {
    struct Case {
        const char* name;
        int scripted;  // 0: the service's own behaviour
        int expected;
    };
    const std::vector<Case> cases{
        {"sent", 0, 200},
        {"registered", 409, 409},
        {"created is still only a status", 201, 201},
        {"refused", 400, 400},
        {"server error", 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each status is queued just before its own request, so one case's answer cannot serve
        // another.
        if (c.scripted) codes.ScriptOtpStatuses({c.scripted});
        EXPECT_EQ(world.Await(SendOtpRequest(urls.EmailOtpRequestUrl, "player@example.com", Requester())), c.expected);
    }
    const auto requests = codes.Requests();
    // One request per case also shows that a 500 is not retried, and guards the indexing below.
    ASSERT_EQ(requests.size(), cases.size());
    EXPECT_EQ(requests[0].path, "/api/player/signup/email");
    EXPECT_EQ(nlohmann::json::parse(requests[0].body)["email"], "player@example.com");
}

TEST_F(EmailCodeRequestsTest, TheCodeCheckTellsRightFromWrong) {
    ASSERT_EQ(world.Await(SendOtpRequest(urls.EmailOtpRequestUrl, "player@example.com", Requester())), 200);
    const std::string code = codes.CodeOf("player@example.com");
    ASSERT_FALSE(code.empty());
    // An added digit makes the code wrong whatever was issued. Going first, it also shows that a
    // failed check does not use the code up.
    EXPECT_EQ(world.Await(VerifyEmailRequest(urls.EmailVerificationRequestUrl, "player@example.com", code + "0")), 400);
    EXPECT_EQ(world.Await(VerifyEmailRequest(urls.EmailVerificationRequestUrl, "player@example.com", code)), 200);
    const auto requests = codes.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].path, "/api/player/signup/email/verify");
    EXPECT_EQ(requests[2].query, "verify_only=true");
}

TEST_F(EmailCodeRequestsTest, NoReplyOrNoAddressGivesZero) {
    // Nothing normally listens on port 1, so the connection fails and there is no HTTP status to
    // return.
    EXPECT_EQ(world.Await(SendOtpRequest(std::string("http://127.0.0.1:1/api/player/signup/email/"), "a@b.c",
                                         Requester())),
              0);
    EXPECT_EQ(world.Await(VerifyEmailRequest(std::nullopt, "a@b.c", "1")), 0);
    EXPECT_EQ(world.Await(SendOtpRequest(std::string(), "a@b.c", Requester())), 0);
    EXPECT_TRUE(codes.Requests().empty());
}

TEST_F(EmailCodeRequestsTest, NeitherTheAddressNorTheCodeIsLogged) {
    ConsoleCapture capture;
    codes.ScriptOtpStatuses({409});
    (void)world.Await(SendOtpRequest(urls.EmailOtpRequestUrl, "secret.player@example.com", Requester()));
    (void)world.Await(VerifyEmailRequest(urls.EmailVerificationRequestUrl, "secret.player@example.com", "991177"));
    // With no lines captured, the loop below would pass without checking anything.
    ASSERT_FALSE(capture.Lines().empty());
    for (const auto& [channel, line] : capture.Lines()) {
        EXPECT_EQ(line.find("secret.player"), std::string::npos) << line;
        EXPECT_EQ(line.find("991177"), std::string::npos) << line;
        EXPECT_EQ(line.find("SHARED-PASSWORD"), std::string::npos) << line;
    }
}

TEST(EmailVerificationDataTest, RepliesAndDefaults) {
    const std::string base = "http://127.0.0.1:9";
    for (const char* empty : {"", "null"}) {
        SCOPED_TRACE(empty);
        auto data = EmailVerificationDataConfigJson(empty, base);
        EXPECT_EQ(data.EmailOtpRequestUrl, base + "/api/player/signup/email/");
        EXPECT_EQ(data.EmailVerificationRequestUrl, base + "/api/player/signup/email/verify/?verify_only=true");
        ASSERT_TRUE(data.VerificationReward);
        EXPECT_EQ(data.VerificationReward->Type, CurrencyType::Coin);
        EXPECT_EQ(data.VerificationReward->Amount, 1000);
    }
    // Defaults are not merged into a given object: addresses it lacks stay unset.
    auto gems = EmailVerificationDataConfigJson(R"({"verification_reward": {"type": 2, "amount": 50}})", base);
    EXPECT_FALSE(gems.EmailOtpRequestUrl);
    EXPECT_FALSE(gems.EmailVerificationRequestUrl);
    ASSERT_TRUE(gems.VerificationReward);
    EXPECT_EQ(gems.VerificationReward->Type, CurrencyType::Gem);
    EXPECT_EQ(gems.VerificationReward->Amount, 50);
    // A null reward is no reward, not a crash of whoever shows it.
    auto none = EmailVerificationDataConfigJson(R"({"email_otp_request_url": "u", "verification_reward": null})", base);
    EXPECT_EQ(none.EmailOtpRequestUrl, "u");
    EXPECT_FALSE(none.VerificationReward);
    EXPECT_THROW((void)EmailVerificationDataConfigJson("{not json", base), std::runtime_error);
    // Well-formed JSON, but too large for a double. The library's own exceptions do not derive
    // from std::runtime_error, so the parser has to translate them, here and for the wrong types
    // below.
    EXPECT_THROW((void)EmailVerificationDataConfigJson("7E87777", base), std::runtime_error);
    EXPECT_THROW((void)EmailVerificationDataConfigJson(R"({"verification_reward": {"amount": 1e999}})", base),
                 std::runtime_error);
    EXPECT_THROW((void)EmailVerificationDataConfigJson(R"({"email_otp_request_url": 5})", base), std::runtime_error);
    EXPECT_THROW((void)EmailVerificationDataConfigJson(R"({"verification_reward": {"amount": "x"}})", base),
                 std::runtime_error);
}

}  // namespace
