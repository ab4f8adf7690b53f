// Every HTTP operation of the client against the test server, with its typed reply, and the
// server's refusals as they reach the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaJson.h"
#include "tests/nakama/HttpTestFixture.h"

namespace {

using namespace std::chrono_literals;

// The refusal a caller sees: kind Server with the HTTP status and the server's code.
void ExpectRefusal(const NakamaError& error, int httpStatus, int grpcCode, const std::string& message) {
    // These are EXPECTs, so one wrong field does not hide the rest. Callers assert first that the
    // result is not ok, because the error means something only then.
    EXPECT_EQ(error.kind, NakamaErrorKind::Server) << error.ToString();
    // The two codes are checked apart because neither settles the other for the client: the tests
    // below pair 404 with gRPC 5 (not found), 409 with 6 (already exists), 400 with 3 (invalid
    // argument), 401 with 16 (unauthenticated) and 500 with 13 (internal).
    EXPECT_EQ(error.httpStatus, httpStatus) << error.ToString();
    EXPECT_EQ(error.grpcCode, grpcCode) << error.ToString();
    EXPECT_EQ(error.message, message);
}

using ClientTest = HttpFixture;

// --- sessions

TEST_F(ClientTest, DeviceAuthenticationCreatesOnceAndThenSignsIn) {
    // Await turns the client's task into its finished result, so the checks below can read it
    // straight away.
    auto first = Await(client.AuthenticateDevice("device-0000000001", true, "alice", {{"client", "pemtar"}}));
    ASSERT_TRUE(first.ok()) << first.error.ToString();
    EXPECT_TRUE(first.value.Created());
    EXPECT_EQ(first.value.Username(), "alice");
    EXPECT_EQ(first.value.Vars().at("client"), "pemtar");
    // The server's own record is the yardstick: the id the client read from the reply must be the
    // one the server stored.
    auto account = server.World().AccountByUsername("alice");
    ASSERT_TRUE(account);
    EXPECT_EQ(first.value.UserId(), account->userId);

    // Nothing but the device id is passed. The recorded query further down shows that create still
    // goes out as true, so an existing account signs in instead of being refused.
    auto again = Await(client.AuthenticateDevice("device-0000000001"));
    ASSERT_TRUE(again.ok()) << again.error.ToString();
    EXPECT_FALSE(again.value.Created());  // the server leaves "created" out for an existing account
    EXPECT_EQ(again.value.UserId(), account->userId);

    auto calls = server.CallsOf("POST /v2/account/authenticate/device");
    ASSERT_EQ(calls.size(), 2u);
    // No session exists yet, so the request carries basic authentication rather than a user's
    // token.
    EXPECT_EQ(calls[0].auth, "basic");
    EXPECT_NE(calls[0].query.find("username=alice"), std::string::npos);
    EXPECT_NE(calls[1].query.find("create=true"), std::string::npos);
}

TEST_F(ClientTest, AuthenticationRefusalsCarryTheServersStatusAndCode) {
    // Both accounts must exist before the table runs: "taken" holds the username one row asks for,
    // and bob's password is what another row gets wrong.
    SignIn("taken");
    ASSERT_TRUE(Await(client.AuthenticateEmail("bob@example.com", "password1", true, "bob")).ok());
    struct Case {
        const char* name;
        // The call is kept as a function so that no request starts while the table is being built;
        // each one begins in its own pass of the loop, under its own trace name.
        std::function<Task<NakamaResult<NakamaSession>>()> call;
        int status, code;
        std::string message;
    };
    // Each row breaks one rule and keeps the rest valid, so the refusal can have one cause.
    // "short" has 5 characters where 10 are needed, while "device-0000000002" has 17 and so gets
    // as far as the username check; the bad address comes with a password that is long enough.
    std::vector<Case> cases{
        {"unknown device without create", [&] { return client.AuthenticateDevice("device-unknown-01", false); }, 404, 5,
         "User account not found."},
        {"username in use", [&] { return client.AuthenticateDevice("device-0000000002", true, "taken"); }, 409, 6,
         "Username is already in use."},
        {"device id too short", [&] { return client.AuthenticateDevice("short"); }, 400, 3,
         "Device ID invalid, must be 10-128 bytes."},
        {"wrong password", [&] { return client.AuthenticateEmail("bob@example.com", "password2"); }, 401, 16,
         "Invalid credentials."},
        {"password too short", [&] { return client.AuthenticateEmail("carol@example.com", "short"); }, 400, 3,
         "Password must be at least 8 characters long."},
        {"not an e-mail address", [&] { return client.AuthenticateEmail("carol-example", "password1"); }, 400, 3,
         "Invalid email address format."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Await(c.call());
        ASSERT_FALSE(result.ok());
        ExpectRefusal(result.error, c.status, c.code, c.message);
    }
    auto again = Await(client.AuthenticateEmail("BOB@example.com", "password1"));
    ASSERT_TRUE(again.ok()) << again.error.ToString();  // the server keeps addresses lower-cased
    // Not created means the upper-case spelling reached bob's account instead of opening a second
    // one.
    EXPECT_FALSE(again.value.Created());
}

TEST_F(ClientTest, TheServerKeyIsCheckedOnAuthentication) {
    // A copy of the fixture's settings with one field changed, so a refusal can come from the key
    // alone. The second client shares the fixture's loop.
    NakamaConnectionSettings wrongKey = Settings();
    wrongKey.serverKey = "not-the-key";
    NakamaClient other(wrongKey, &loop);
    auto result = Await(other.AuthenticateDevice("device-0000000003"));
    ASSERT_FALSE(result.ok());
    ExpectRefusal(result.error, 401, 16, "Server key invalid");
}

TEST_F(ClientTest, RefreshGivesANewSessionForTheSameUserWithTheNewVars) {
    // ValueOrThrow unwraps steps that merely prepare the test: a failure there throws and ends the
    // test instead of being compared.
    auto session = Await(client.AuthenticateDevice("device-0000000004", true, "", {{"a", "1"}})).ValueOrThrow();
    auto refreshed = Await(client.SessionRefresh(session, {{"b", "2"}}));
    ASSERT_TRUE(refreshed.ok()) << refreshed.error.ToString();
    EXPECT_EQ(refreshed.value.UserId(), session.UserId());
    EXPECT_NE(refreshed.value.Token(), session.Token());
    // The vars are replaced, not merged: the session began with a=1, the refresh passes b=2, and
    // b=2 is all that remains.
    EXPECT_EQ(refreshed.value.Vars(), (std::map<std::string, std::string>{{"b", "2"}}));
    // A refresh goes out with basic authentication, as a sign-in does, and not with the session's
    // own token.
    EXPECT_EQ(server.CallsOf("POST /v2/account/session/refresh").at(0).auth, "basic");

    // The refresh token is ended on the server while the session object still holds it, so the
    // client sends it as usual and learns of the end from the refusal.
    server.ExpireToken(refreshed.value.RefreshToken());
    auto refused = Await(client.SessionRefresh(refreshed.value));
    ASSERT_FALSE(refused.ok());
    ExpectRefusal(refused.error, 401, 16, "Refresh token invalid or expired.");
}

// Expiry is looked at from both sides: what the client can tell from the token itself without a
// request, and what the server answers when such a token is used anyway.
TEST_F(ClientTest, BadTokensAreRefusedAndAnExpiredOneIsSeenFromItsClaims) {
    auto alice = SignIn("alice");
    auto account = server.World().AccountByUsername("alice");
    // A negative lifetime issues tokens that are already past their end, so the test needs no
    // waiting.
    auto expiredTokens = server.IssueTokens(account->userId, -30);
    auto expired = NakamaSession::Restore(expiredTokens.token, expiredTokens.refreshToken).ValueOrThrow();
    EXPECT_TRUE(expired.IsExpired(std::chrono::system_clock::now()));
    EXPECT_FALSE(alice.IsExpired(std::chrono::system_clock::now()));

    auto revoked = SignIn("bob");
    // This token is ended on the server's side alone; the session object in hand is not touched.
    server.ExpireToken(revoked.Token());
    struct Case {
        const char* name;
        NakamaSession session;
        std::string message;
    };
    // A token that is sent but no longer good is "invalid", however it came to its end; a
    // default-constructed session gets the different answer "required".
    std::vector<Case> cases{
        {"expired", expired, "Auth token invalid"},
        {"expired by the server", revoked, "Auth token invalid"},
        {"no session at all", NakamaSession(), "Auth token required"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Await(client.GetAccount(c.session));
        ASSERT_FALSE(result.ok());
        ExpectRefusal(result.error, 401, 16, c.message);
    }
    // Alice's session still works after the three refusals, so they concerned the tokens sent and
    // not the route or the client.
    EXPECT_TRUE(Await(client.GetAccount(alice)).ok());
}

TEST_F(ClientTest, LogoutEndsBothTokens) {
    auto session = SignIn("alice");
    ASSERT_TRUE(Await(client.SessionLogout(session)).ok());
    // GetAccount goes by the auth token and SessionRefresh by the refresh token, so these two
    // lines test the two halves of the logout separately. The local session object still holds
    // both strings.
    EXPECT_FALSE(Await(client.GetAccount(session)).ok());
    EXPECT_FALSE(Await(client.SessionRefresh(session)).ok());
}

// --- account and users

TEST_F(ClientTest, TheAccountArrivesTyped) {
    // The fields get values that differ from one another, so a value parsed into the wrong field
    // shows up. The Persian name also checks that text outside ASCII comes through unchanged.
    TestAccount canned;
    canned.displayName = "آلیس";
    canned.langTag = "fa";
    canned.location = "Tehran";
    canned.metadata = R"({"level":3})";
    canned.wallet = R"({"coins":120})";
    canned.email = "alice@example.com";
    canned.deviceIds = {"device-aaaaaaaaaaaa-0001"};
    canned.edgeCount = 2;
    // The two times lie 32 seconds apart, so swapping create and update time would fail the checks
    // below. ParseTime's result is dereferenced at once, which relies on the literals being well
    // formed.
    canned.createTime = *NakamaJson::ParseTime("2026-12-27T14:35:51Z");
    canned.updateTime = *NakamaJson::ParseTime("2026-12-27T14:36:23Z");
    // The second argument seeds the server's account, which the client then has to report field by
    // field.
    auto session = SignIn("alice", canned);
    auto account = Await(client.GetAccount(session));
    ASSERT_TRUE(account.ok()) << account.error.ToString();
    const auto& a = account.value;
    EXPECT_EQ(a.user.id, session.UserId());
    EXPECT_EQ(a.user.username, "alice");
    EXPECT_EQ(a.user.displayName, "آلیس");
    EXPECT_EQ(a.user.langTag, "fa");
    EXPECT_EQ(a.user.location, "Tehran");
    // Metadata stays the raw JSON text: the client hands it on as a string and leaves the parsing
    // to its caller.
    EXPECT_EQ(a.user.metadata, R"({"level":3})");
    EXPECT_EQ(a.user.edgeCount, 2);
    EXPECT_FALSE(a.user.online);
    EXPECT_EQ(a.user.createTime, canned.createTime);
    EXPECT_EQ(a.user.updateTime, canned.updateTime);
    EXPECT_EQ(a.wallet, R"({"coins":120})");
    EXPECT_EQ(a.email, "alice@example.com");
    // ASSERT, not EXPECT: with an empty list the index on the next line would be out of range.
    ASSERT_EQ(a.devices.size(), 1u);
    EXPECT_EQ(a.devices[0].id, "device-aaaaaaaaaaaa-0001");
    EXPECT_EQ(a.verifyTime, NakamaTimePoint{});  // left out by the server: the default
}

TEST_F(ClientTest, AnAccountUpdateChangesOnlyWhatIsSet) {
    // The location is seeded here and left out of the update below, so it shows whether an unset
    // field survives.
    auto session = SignIn("alice", TestAccount{.displayName = "Alice", .location = "Tabriz"});
    // Bob exists so that his username is in use for the second half of the test.
    SignIn("bob");
    NakamaAccountUpdate update;
    update.displayName = "آلیس";
    update.avatarUrl = "3";
    ASSERT_TRUE(Await(client.UpdateAccount(session, update)).ok());
    // Read from the server's world and not through GetAccount, so the check does not lean on a
    // second client call.
    auto stored = server.World().Account(session.UserId());
    EXPECT_EQ(stored->displayName, "آلیس");
    EXPECT_EQ(stored->avatarUrl, "3");
    EXPECT_EQ(stored->location, "Tabriz");
    EXPECT_EQ(stored->username, "alice");

    // A fresh update that sets one field, so the username alone can be the reason for the refusal.
    NakamaAccountUpdate taken;
    taken.username = "bob";
    auto refused = Await(client.UpdateAccount(session, taken));
    ASSERT_FALSE(refused.ok());
    // The same text as on authenticate, but 400 here.
    ExpectRefusal(refused.error, 400, 3, "Username is already in use.");
}

TEST_F(ClientTest, UsersAreFoundByIdAndByUsernameOnceEach) {
    auto alice = SignIn("alice");
    auto bob = SignIn("bob");
    // Four keys, two users: bob is named by id and by username but comes back once, alice matches
    // by username, and the id that belongs to nobody is dropped without an error.
    auto users = Await(client.GetUsers(alice, {bob.UserId(), "00000000-0000-0000-0000-00000000dead"}, {"bob", "alice"}));
    ASSERT_TRUE(users.ok()) << users.error.ToString();
    std::vector<std::string> names;
    for (const auto& user : users.value) names.push_back(user.username);
    // Sorted first, so the test does not depend on the order in which the server lists users.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alice", "bob"}));

    auto none = Await(client.GetUsers(alice, {"00000000-0000-0000-0000-00000000dead"}));
    ASSERT_TRUE(none.ok()) << none.error.ToString();  // the reply is {}
    EXPECT_TRUE(none.value.empty());
}

TEST_F(ClientTest, EmailLinkBindsTheAddressUnlessAnotherAccountHasIt) {
    auto alice = SignIn("alice");
    SignIn("bob", TestAccount{.email = "bob@example.com", .password = "password1"});
    ASSERT_TRUE(Await(client.LinkEmail(alice, "alice@example.com", "password1")).ok());
    EXPECT_EQ(server.World().Account(alice.UserId())->email, "alice@example.com");
    // An address in use is refused with 409 and code 6, unlike a username in use in UpdateAccount,
    // which gives 400 and code 3. Callers cannot tell "already in use" by one status for both.
    auto refused = Await(client.LinkEmail(alice, "bob@example.com", "password1"));
    ASSERT_FALSE(refused.ok());
    ExpectRefusal(refused.error, 409, 6, "Email is already in use.");
}

// --- storage

TEST_F(ClientTest, StorageWritesAreReadBackWithTheirVersions) {
    auto alice = SignIn("alice");
    auto bob = SignIn("bob");
    // The fourth field is the version condition: empty sets none, and "*" writes only if the
    // object does not exist yet. The fifth is the read permission: 1 keeps the object to its
    // owner, 2 opens it to others, as bob's read below shows.
    std::vector<StorageObjectWrite> writes{
        {"inventory", "owned", R"({"items":["frame_1"]})", "", 1, 1},
        {"profile", "card", R"({"banner":"b2"})", "*", 2, std::nullopt},
    };
    auto acks = Await(client.WriteStorageObjects(alice, writes));
    ASSERT_TRUE(acks.ok()) << acks.error.ToString();
    ASSERT_EQ(acks.value.size(), 2u);
    // The acks are read by position: the first belongs to the first write.
    EXPECT_EQ(acks.value[0].collection, "inventory");
    EXPECT_EQ(acks.value[0].userId, alice.UserId());
    EXPECT_FALSE(acks.value[0].version.empty());
    EXPECT_NE(acks.value[0].createTime, NakamaTimePoint{});

    // An object is named by collection, key and owner. The same three ids serve both readers, so a
    // difference between the replies comes from who is asking.
    std::vector<StorageObjectId> ids{{"inventory", "owned", alice.UserId()}, {"profile", "card", alice.UserId()},
                                     {"missing", "key", alice.UserId()}};
    auto mine = Await(client.ReadStorageObjects(alice, ids));
    ASSERT_TRUE(mine.ok()) << mine.error.ToString();
    ASSERT_EQ(mine.value.size(), 2u);  // the missing one is left out without an error
    // Stored JSON comes back re-serialised: compared as JSON, never as bytes.
    EXPECT_EQ(nlohmann::json::parse(mine.value[0].value), nlohmann::json::parse(R"({"items":["frame_1"]})"));
    // The version read back equals the one acknowledged, so it can be used as the condition of a
    // later write.
    EXPECT_EQ(mine.value[0].version, acks.value[0].version);
    EXPECT_EQ(mine.value[0].permissionRead, 1);
    EXPECT_EQ(mine.value[1].permissionRead, 2);

    auto theirs = Await(client.ReadStorageObjects(bob, ids));
    ASSERT_TRUE(theirs.ok()) << theirs.error.ToString();
    ASSERT_EQ(theirs.value.size(), 1u);  // only the public one
    EXPECT_EQ(theirs.value[0].collection, "profile");

    struct Case {
        const char* name;
        StorageObjectWrite write;
        std::string message;
    };
    // The first two rows send a valid value under a version condition that cannot hold; the third
    // sets no condition and fails on its value, an array. Fields left out take their defaults.
    std::vector<Case> refusals{
        {"create-only over an existing object", {"profile", "card", "{}", "*"},
         "Storage write rejected - version check failed."},
        {"stale version", {"inventory", "owned", "{}", "v0-stale"}, "Storage write rejected - version check failed."},
        {"value not an object", {"inventory", "owned", "[1,2]"}, "Value must be a JSON object."},
    };
    for (auto& c : refusals) {
        SCOPED_TRACE(c.name);
        // Sent one at a time, so a refusal belongs to the write named in the trace and not to a
        // neighbour in the same batch.
        std::vector<StorageObjectWrite> one{c.write};
        auto result = Await(client.WriteStorageObjects(alice, one));
        ASSERT_FALSE(result.ok());
        ExpectRefusal(result.error, 400, 3, c.message);
    }
    // Two of the refused writes aimed at this object; its first value must still be there.
    EXPECT_EQ(server.World().Object("inventory", "owned", alice.UserId())->value, R"({"items":["frame_1"]})");
}

// --- friends

TEST_F(ClientTest, FriendRequestsBecomeFriendshipsAndAreDeleted) {
    auto alice = SignIn("alice");
    auto bob = SignIn("bob");
    // Ids and usernames are separate arguments. Bob is named by username here, and alice by id
    // when he answers, so both ways are used.
    ASSERT_TRUE(Await(client.AddFriends(alice, {}, {"bob"})).ok());
    // The ids travel in the query: the route ignores a body.
    EXPECT_NE(server.CallsOf("POST /v2/friend").at(0).query.find("usernames=bob"), std::string::npos);

    // One request is seen from two sides: alice lists it as sent, bob as received.
    auto sent = Await(client.ListFriends(alice)).ValueOrThrow();
    ASSERT_EQ(sent.friends.size(), 1u);
    EXPECT_EQ(sent.friends[0].user.id, bob.UserId());
    EXPECT_EQ(sent.friends[0].state, static_cast<int32_t>(FriendState::InviteSent));
    auto received = Await(client.ListFriends(bob, static_cast<int32_t>(FriendState::InviteReceived), 100)).ValueOrThrow();
    ASSERT_EQ(received.friends.size(), 1u);
    EXPECT_EQ(received.friends[0].user.username, "alice");

    // There is no separate call to accept: adding someone who has already invited you completes
    // the friendship.
    ASSERT_TRUE(Await(client.AddFriends(bob, {alice.UserId()})).ok());
    auto friends = Await(client.ListFriends(alice, static_cast<int32_t>(FriendState::Friend))).ValueOrThrow();
    ASSERT_EQ(friends.friends.size(), 1u);
    EXPECT_EQ(friends.friends[0].state, 0);  // a wrapper the server writes even at 0
    EXPECT_NE(friends.friends[0].updateTime, NakamaTimePoint{});
    auto codes = server.World().NotificationsOf(alice.UserId());
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].code, -3);  // "bob accepted your friend request"

    ASSERT_TRUE(Await(client.DeleteFriends(alice, {bob.UserId()})).ok());
    auto none = Await(client.ListFriends(alice)).ValueOrThrow();
    EXPECT_TRUE(none.friends.empty());
    // An empty cursor means that no page follows.
    EXPECT_TRUE(none.cursor.empty());

    auto self = Await(client.AddFriends(alice, {alice.UserId()}));
    ASSERT_FALSE(self.ok());
    ExpectRefusal(self.error, 400, 3, "Cannot add self as friend.");
    // The empty state leaves the list unfiltered. A limit of 0 is not swapped for a default by the
    // client: it reaches the server, which refuses it.
    auto badLimit = Await(client.ListFriends(alice, {}, 0));
    ASSERT_FALSE(badLimit.ok());
    ExpectRefusal(badLimit.error, 400, 3, "Invalid limit - limit must be between 1 and 1000.");
}

TEST_F(ClientTest, FriendListsArePagedByCursor) {
    auto alice = SignIn("alice");
    for (int i = 0; i < 5; ++i) {
        auto other = SignIn("friend" + std::to_string(i));
        // The friendship is written straight into the server's world, state 0 (friend) on both
        // sides, without the invite and its answer.
        server.World().SetFriends(alice.UserId(), other.UserId(), 0, 0);
    }
    std::vector<std::string> seen;
    std::string cursor;
    // Five friends at two a page take three requests: 2, 2 and 1. The bound of five passes keeps a
    // cursor that never runs out from looping for ever, and friends listed twice would fail the
    // comparison below.
    for (int page = 0; page < 5; ++page) {
        // The first pass sends an empty cursor, which starts at the beginning; later passes send
        // the one from the page before.
        auto list = Await(client.ListFriends(alice, {}, 2, cursor)).ValueOrThrow();
        for (const auto& f : list.friends) seen.push_back(f.user.username);
        cursor = list.cursor;
        if (cursor.empty()) break;
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"friend0", "friend1", "friend2", "friend3", "friend4"}));
}

// --- groups

TEST_F(ClientTest, AGroupIsCreatedRunAndDeleted) {
    auto owner = SignIn("owner");
    auto bob = SignIn("bob");
    auto carol = SignIn("carol");
    NakamaGroupCreate create;
    // A Persian name with a zero-width non-joiner inside, which has to come back exactly as sent.
    create.name = "پرچم‌داران";
    create.description = "hello";
    create.langTag = "7";
    create.avatarUrl = "12";
    create.open = true;
    create.maxCount = 30;
    auto created = Await(client.CreateGroup(owner, create));
    ASSERT_TRUE(created.ok()) << created.error.ToString();
    // A reference into the creation reply, which lives to the end of the test. It is a snapshot:
    // after the update below, group.open still reads true, but the id stays good for the later
    // calls.
    const ApiGroup& group = created.value;
    EXPECT_FALSE(group.id.empty());
    EXPECT_EQ(group.creatorId, owner.UserId());
    EXPECT_EQ(group.name, "پرچم‌داران");
    EXPECT_EQ(group.langTag, "7");
    EXPECT_EQ(group.avatarUrl, "12");
    EXPECT_TRUE(group.open);
    EXPECT_EQ(group.maxCount, 30);
    // The creator counts as the first member.
    EXPECT_EQ(group.edgeCount, 1);

    // The same request from another user: a group name is unique across creators.
    auto duplicate = Await(client.CreateGroup(bob, create));
    ASSERT_FALSE(duplicate.ok());
    ExpectRefusal(duplicate.error, 409, 6, "Group name is in use.");

    // The name is left unset and so stays, which the search by name further down relies on.
    NakamaGroupUpdate update;
    update.description = "سلام";
    update.open = false;
    ASSERT_TRUE(Await(client.UpdateGroup(owner, group.id, update)).ok());
    auto notAllowed = Await(client.UpdateGroup(bob, group.id, update));
    ASSERT_FALSE(notAllowed.ok());
    // To someone who may not update it, the group answers 404 in a text that also covers a missing
    // group, so a caller cannot tell the two apart.
    ExpectRefusal(notAllowed.error, 404, 5, "Group not found or you're not allowed to update.");

    NakamaGroupFilter filter;
    // The % at the end is a wildcard: groups whose name begins with these letters match.
    filter.name = "پرچم%";
    filter.limit = 10;
    auto listed = Await(client.ListGroups(bob, filter)).ValueOrThrow();
    ASSERT_EQ(listed.groups.size(), 1u);
    EXPECT_EQ(listed.groups[0].description, "سلام");
    EXPECT_FALSE(listed.groups[0].open);  // a wrapper: present even when false

    // The group is closed now: joining asks, adding admits.
    ASSERT_TRUE(Await(client.JoinGroup(bob, group.id)).ok());
    // One call admits both kinds: bob, who has asked to join, and carol, who has not.
    ASSERT_TRUE(Await(client.AddGroupUsers(owner, group.id, {bob.UserId(), carol.UserId()})).ok());
    // Promotion moves a user one step, here from 2 (member) to 1 (admin); 0 is the superadmin. The
    // lower number is the higher rank.
    ASSERT_TRUE(Await(client.PromoteGroupUsers(owner, group.id, {bob.UserId()})).ok());
    auto members = Await(client.ListGroupUsers(owner, group.id)).ValueOrThrow();
    // Keyed by username, so the comparison does not depend on the order of the member list.
    std::map<std::string, int32_t> states;
    for (const auto& member : members.groupUsers) states[member.user.username] = member.state;
    EXPECT_EQ(states, (std::map<std::string, int32_t>{{"owner", 0}, {"bob", 1}, {"carol", 2}}));
    auto admins = Await(client.ListGroupUsers(owner, group.id, static_cast<int32_t>(GroupUserState::Admin))).ValueOrThrow();
    ASSERT_EQ(admins.groupUsers.size(), 1u);
    EXPECT_EQ(admins.groupUsers[0].user.id, bob.UserId());

    // This takes bob back from 1 to 2, which his own group list shows below. Carol's list must be
    // empty after the kick.
    ASSERT_TRUE(Await(client.DemoteGroupUsers(owner, group.id, {bob.UserId()})).ok());
    ASSERT_TRUE(Await(client.KickGroupUsers(owner, group.id, {carol.UserId()})).ok());
    auto bobsGroups = Await(client.ListUserGroups(bob, bob.UserId())).ValueOrThrow();
    ASSERT_EQ(bobsGroups.userGroups.size(), 1u);
    EXPECT_EQ(bobsGroups.userGroups[0].group.id, group.id);
    EXPECT_EQ(bobsGroups.userGroups[0].state, 2);
    EXPECT_TRUE(Await(client.ListUserGroups(carol, carol.UserId())).ValueOrThrow().userGroups.empty());

    // Bob never rose above admin, so the owner is the sole superadmin and cannot leave; deleting
    // the group, as done below, remains open to them.
    auto lastSuperadmin = Await(client.LeaveGroup(owner, group.id));
    ASSERT_FALSE(lastSuperadmin.ok());
    ExpectRefusal(lastSuperadmin.error, 400, 3, "Cannot leave group when you are the last superadmin.");
    ASSERT_TRUE(Await(client.LeaveGroup(bob, group.id)).ok());
    ASSERT_TRUE(Await(client.DeleteGroup(owner, group.id)).ok());
    auto gone = Await(client.JoinGroup(bob, group.id));
    ASSERT_FALSE(gone.ok());
    ExpectRefusal(gone.error, 404, 5, "Group not found.");
}

TEST_F(ClientTest, OutsideTextInAPathStaysOneSegment) {
    auto alice = SignIn("alice");
    std::string seenId, seenPath;
    // This handler stands in for the join route and notes what the server saw. It writes to locals
    // by reference, so they must outlive the request.
    server.OnHttp("POST", "/v2/group/{group_id}/join", [&](const TestHttpRequest& request) {
        seenId = request.params.at("group_id");
        seenPath = request.path;
        return TestHttpReply::Json(nlohmann::json::object());
    });
    // Put into the path as it is, the "?" and "#" would cut it off before /join and the "../"
    // would climb out of /v2/group. Escaped, the whole text arrives as one group_id.
    ASSERT_TRUE(Await(client.JoinGroup(alice, "../../account?x=1&y=2#frag")).ok());
    EXPECT_EQ(seenId, "../../account?x=1&y=2#frag");
    EXPECT_TRUE(server.CallsOf("GET /v2/account").empty());
    // The last call is the join itself. An empty query shows that "?x=1&y=2" stayed inside the id.
    EXPECT_EQ(server.Calls().back().query, "");
}

// --- chat history and notifications

TEST_F(ClientTest, ChannelHistoryComesNewestFirstInPages) {
    auto alice = SignIn("alice");
    // A channel id is more than the room's name: the bare "lobby" is refused at the end of this
    // test.
    const std::string channel = "2...lobby";
    // Added from oldest to newest as m0, m1, m2, so the id tells a message's age and n in the
    // content matches it.
    for (int i = 0; i < 3; ++i) {
        ChannelMessage message;
        message.channelId = channel;
        message.messageId = "m" + std::to_string(i);
        message.senderId = alice.UserId();
        message.username = "alice";
        message.content = R"({"n":)" + std::to_string(i) + "}";
        message.persistent = true;
        message.roomName = "lobby";
        server.World().AddChannelMessage(message);
    }
    // Two of three messages: this page holds m2 and m1, and its cursor leads on to m0.
    auto first = Await(client.ListChannelMessages(alice, channel, 2));
    ASSERT_TRUE(first.ok()) << first.error.ToString();
    ASSERT_EQ(first.value.messages.size(), 2u);
    EXPECT_EQ(first.value.messages[0].messageId, "m2");
    // Stored JSON comes back re-serialised: compared as JSON, never as bytes.
    EXPECT_EQ(nlohmann::json::parse(first.value.messages[0].content), nlohmann::json::parse(R"({"n":2})"));
    EXPECT_EQ(first.value.messages[0].code, 0);
    EXPECT_TRUE(first.value.messages[0].persistent);
    EXPECT_EQ(first.value.messages[0].roomName, "lobby");
    EXPECT_FALSE(first.value.nextCursor.empty());
    EXPECT_FALSE(first.value.cacheableCursor.empty());
    auto second = Await(client.ListChannelMessages(alice, channel, 2, false, first.value.nextCursor)).ValueOrThrow();
    ASSERT_EQ(second.messages.size(), 1u);
    EXPECT_EQ(second.messages[0].messageId, "m0");
    EXPECT_TRUE(second.nextCursor.empty());
    // The flag turns the order round. No cursor is passed, so the listing starts afresh, now from
    // the oldest.
    auto oldestFirst = Await(client.ListChannelMessages(alice, channel, 1, true)).ValueOrThrow();
    EXPECT_EQ(oldestFirst.messages.at(0).messageId, "m0");

    auto bad = Await(client.ListChannelMessages(alice, "lobby"));
    ASSERT_FALSE(bad.ok());
    ExpectRefusal(bad.error, 400, 3, "Invalid channel ID.");
}

TEST_F(ClientTest, NotificationsAreListedSinceTheCursorAndDeleted) {
    auto alice = SignIn("alice");
    // The id is kept for two uses: to recognise the notification in the list, and to delete it at
    // the end.
    auto first = server.World().AddNotification(
        {.userId = alice.UserId(), .subject = "invite", .content = R"({"party_id":"p.nk1"})", .code = 201, .senderId = "someone"});
    server.World().AddNotification({.userId = alice.UserId(), .subject = "reward", .code = 1005});
    auto listed = Await(client.ListNotifications(alice, 100));
    ASSERT_TRUE(listed.ok()) << listed.error.ToString();
    ASSERT_EQ(listed.value.notifications.size(), 2u);
    // The one added first is listed first, the reverse of the channel history's default order.
    const auto& invite = listed.value.notifications[0];
    EXPECT_EQ(invite.id, first);
    EXPECT_EQ(invite.code, 201);
    // Stored JSON comes back re-serialised: compared as JSON, never as bytes.
    EXPECT_EQ(nlohmann::json::parse(invite.content), nlohmann::json::parse(R"({"party_id":"p.nk1"})"));
    EXPECT_EQ(invite.senderId, "someone");
    EXPECT_TRUE(invite.persistent);
    EXPECT_TRUE(listed.value.notifications[1].senderId.empty());  // the server's own: left out
    // This cursor is set although nothing more is waiting: it marks the place from which a later
    // call asks for what is new.
    EXPECT_FALSE(listed.value.cacheableCursor.empty());

    // Added after the first listing, so it is the one notification beyond the saved cursor.
    server.World().AddNotification({.userId = alice.UserId(), .subject = "later", .code = 80});
    auto newer = Await(client.ListNotifications(alice, 100, listed.value.cacheableCursor)).ValueOrThrow();
    ASSERT_EQ(newer.notifications.size(), 1u);
    EXPECT_EQ(newer.notifications[0].code, 80);

    ASSERT_TRUE(Await(client.DeleteNotifications(alice, {first})).ok());
    // Three were added and one deleted, which leaves two.
    EXPECT_EQ(server.World().NotificationsOf(alice.UserId()).size(), 2u);
    auto badLimit = Await(client.ListNotifications(alice, 0));
    ASSERT_FALSE(badLimit.ok());
    // The upper bound is 100 here, against 1000 for the friends list.
    ExpectRefusal(badLimit.error, 400, 3, "Invalid limit - limit must be between 1 and 100.");
}

// --- leaderboards and tournaments

struct BoardFixture : HttpFixture {
    // Signs four users in and gives each a record, so the owner ids on the board belong to real
    // accounts. By score the ranks are bob 1, alice 2, carol 3, dave 4, and the tests count on
    // that. Call it before reading ids or sessions: operator[] on a missing name would quietly add
    // an empty entry.
    void Fill(const std::string& board) {
        // Scores beyond 2^53 survive only as strings.
        const std::vector<std::pair<std::string, int64_t>> scores{
            {"bob", 9007199254740993}, {"alice", 60}, {"carol", 40}, {"dave", 10}};
        for (const auto& [name, score] : scores) {
            auto session = SignIn(name);
            ids[name] = session.UserId();
            sessions[name] = session;
            server.World().AddLeaderboardRecord({.leaderboardId = board, .ownerId = session.UserId(), .username = name,
                                                 .score = score, .subscore = 2});
        }
    }
    std::map<std::string, std::string> ids;
    std::map<std::string, NakamaSession> sessions;
};

TEST_F(BoardFixture, LeaderboardRecordsArriveRankedWithTheOwnersOwn) {
    Fill("wins");
    auto alice = sessions["alice"];
    // The page is one record long and alice is second, so she is not on it; her own record comes
    // separately in ownerRecords because her id was passed.
    auto page = Await(client.ListLeaderboardRecords(alice, "wins", {ids["alice"]}, 1));
    ASSERT_TRUE(page.ok()) << page.error.ToString();
    ASSERT_EQ(page.value.records.size(), 1u);
    const auto& top = page.value.records[0];
    // This is 2^53 + 1. Passed through a double it would turn into 9007199254740992 and fail here.
    EXPECT_EQ(top.score, 9007199254740993);
    EXPECT_EQ(top.rank, 1);
    EXPECT_EQ(top.subscore, 2);
    EXPECT_EQ(top.username, std::optional<std::string>("bob"));
    EXPECT_EQ(top.leaderboardId, "wins");
    ASSERT_EQ(page.value.ownerRecords.size(), 1u);
    EXPECT_EQ(page.value.ownerRecords[0].rank, 2);
    // The count covers the whole board, not the page of one.
    EXPECT_EQ(page.value.rankCount, 4);
    EXPECT_FALSE(page.value.nextCursor.empty());
    auto next = Await(client.ListLeaderboardRecords(alice, "wins", {}, 1, page.value.nextCursor)).ValueOrThrow();
    EXPECT_EQ(next.records.at(0).ownerId, ids["alice"]);

    // Three places around carol, who is third: her neighbours on both sides and herself, so ranks
    // 2, 3 and 4.
    auto around = Await(client.ListLeaderboardRecordsAroundOwner(alice, "wins", ids["carol"], 3)).ValueOrThrow();
    std::vector<int64_t> ranks;
    for (const auto& r : around.records) ranks.push_back(r.rank);
    EXPECT_EQ(ranks, (std::vector<int64_t>{2, 3, 4}));

    auto unknown = Await(client.ListLeaderboardRecords(alice, "nope"));
    ASSERT_FALSE(unknown.ok());
    ExpectRefusal(unknown.error, 404, 5, "Leaderboard not found.");
    // The board exists and the limit is valid, which leaves the cursor as the reason for the
    // refusal.
    auto badCursor = Await(client.ListLeaderboardRecords(alice, "wins", {}, 1, "garbage"));
    ASSERT_FALSE(badCursor.ok());
    ExpectRefusal(badCursor.error, 400, 3, "Cursor is invalid or expired.");
}

TEST_F(BoardFixture, TournamentsAreJoinedAndTheirRecordsListed) {
    server.World().AddTournament({.id = "weekly", .title = "Weekly", .joinRequired = true});
    // The records are added as leaderboard records under the tournament's id, and the tournament
    // calls below list them.
    Fill("weekly");
    auto dave = sessions["dave"];
    ASSERT_TRUE(Await(client.JoinTournament(dave, "weekly")).ok());
    EXPECT_EQ(server.World().Tournament("weekly")->joined.count(ids["dave"]), 1u);

    auto records = Await(client.ListTournamentRecords(dave, "weekly", {ids["dave"]}, 10)).ValueOrThrow();
    ASSERT_EQ(records.records.size(), 4u);
    // Dave has the lowest score, 10, and so the last of four ranks.
    EXPECT_EQ(records.ownerRecords.at(0).rank, 4);
    // Nobody ranks below dave, so in a window of two he is the last entry.
    auto around = Await(client.ListTournamentRecordsAroundOwner(dave, "weekly", ids["dave"], 2)).ValueOrThrow();
    EXPECT_EQ(around.records.back().ownerId, ids["dave"]);

    auto unknown = Await(client.JoinTournament(dave, "monthly"));
    ASSERT_FALSE(unknown.ok());
    ExpectRefusal(unknown.error, 404, 5, "Tournament not found.");
}

// --- RPC

TEST_F(ClientTest, AnRpcSendsItsPayloadAsAJsonStringAndGetsTheFunctionsReply) {
    auto alice = SignIn("alice");
    // The reply joins the caller's id and the payload, so one comparison shows both that the
    // session's user was recognised and that the text arrived unchanged.
    server.OnRpc("Echo", [](const TestRpcCall& call) { return TestRpcReply::Ok(call.userId + ":" + call.payload); });
    server.OnRpc("fails", [](const TestRpcCall&) { return TestRpcReply::Fail("not enough coins", 13); });
    // Registered as "Echo" and called as "ECHO": the server finds the function whatever the case,
    // while the path and the reply's id keep the caller's spelling.
    auto reply = Await(client.Rpc(alice, "ECHO", R"({"a":"آ"})"));
    ASSERT_TRUE(reply.ok()) << reply.error.ToString();
    EXPECT_EQ(reply.value.id, "ECHO");
    EXPECT_EQ(reply.value.payload, alice.UserId() + R"(:{"a":"آ"})");
    // Parsing the body once gives a string, not an object: the payload travels as JSON text inside
    // a JSON string.
    EXPECT_EQ(nlohmann::json::parse(server.CallsOf("POST /v2/rpc/ECHO").at(0).body), R"({"a":"آ"})");

    auto missing = Await(client.Rpc(alice, "nope", "{}"));
    ASSERT_FALSE(missing.ok());
    ExpectRefusal(missing.error, 404, 5, "RPC function not found");
    auto failed = Await(client.Rpc(alice, "fails", "{}"));
    ASSERT_FALSE(failed.ok());
    // The function's own message and code reach the caller; code 13 arrives under status 500.
    ExpectRefusal(failed.error, 500, 13, "not enough coins");
}

}  // namespace
