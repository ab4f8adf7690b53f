/*
 * Checks the e-mail probe and the e-mail link with a real client against the test server. The
 * probe tells whether an address and password open an existing account, without creating one; the
 * link gives a signed-in account an address to log in with. Await runs each task to its end and
 * raises the error it failed with.
 */
#include "server/EmailAccountLink.h"

#include <gtest/gtest.h>

#include "engine/Console.h"
#include "tests/nakama/HttpTestFixture.h"

namespace {

// Used for the bound account, the link and the probes alike; they must agree, since a different
// password makes the probe answer no.
constexpr const char* kPassword = "BOXLINES-PEMTARGO";

class EmailAccountLinkTest : public HttpFixture {};

TEST_F(EmailAccountLinkTest, TheProbeTellsWhichAddressesHaveALogin) {
    TestAccount bound;
    bound.email = "bound.player@example.com";
    bound.password = kPassword;
    SignIn("bound", bound);
    TestAccount other;
    other.email = "other.password@example.com";
    other.password = "SOMETHING-ELSE-1";
    SignIn("other", other);

    ConsoleCapture capture;
    EXPECT_TRUE(Await(CheckIfEmailHasAccount(client, "bound.player@example.com", kPassword)));
    EXPECT_FALSE(Await(CheckIfEmailHasAccount(client, "nobody.here@example.com", kPassword)));
    EXPECT_TRUE(capture.Contains("Email is not linked to any account."));
    EXPECT_FALSE(Await(CheckIfEmailHasAccount(client, "other.password@example.com", kPassword)))
        << "a login made with another password counts as none";
    // Cleared so that only the next probe's lines are searched. That probe also answers false, but
    // its log line tells an error apart from an address that is not linked.
    capture.Clear();
    EXPECT_FALSE(Await(CheckIfEmailHasAccount(client, "short@a.b", kPassword)));
    EXPECT_TRUE(capture.Contains("Error checking email: "));
    for (const auto& [channel, line] : capture.Lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    EXPECT_EQ(server.World().With([](auto& data) { return data.accounts.size(); }), 2u) << "the probe creates nothing";
}

TEST_F(EmailAccountLinkTest, AProbeWithoutAnAnswerThrows) {
    NakamaConnectionSettings settings = Settings();
    // Nothing is expected to listen on this port, so the probe gets no answer. That must raise:
    // false would claim that the address is free.
    settings.port = 1;
    NakamaClient offline{settings, &loop};
    EXPECT_THROW((void)Await(CheckIfEmailHasAccount(offline, "a.player@example.com", kPassword)), NakamaException);
}

TEST_F(EmailAccountLinkTest, TheLinkIsSeenByTheServerAndARefusalIsRaised) {
    auto session = SignIn("device_player");
    Await(LinkEmail(client, session, "new.player@example.com", kPassword));
    EXPECT_TRUE(Await(CheckIfEmailHasAccount(client, "new.player@example.com", kPassword)));
    // The last argument forbids creating an account, so a successful login proves the link, and
    // the equal ids show that it leads to the device account.
    auto relogin = Await(client.AuthenticateEmail("new.player@example.com", kPassword, false));
    ASSERT_TRUE(relogin.ok());
    EXPECT_EQ(relogin.value.UserId(), session.UserId());

    auto second = SignIn("second_player");
    EXPECT_THROW(Await(LinkEmail(client, second, "new.player@example.com", kPassword)), NakamaException)
        << "an address linked to another account";
}

}  // namespace
