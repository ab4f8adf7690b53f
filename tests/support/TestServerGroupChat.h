#pragma once
// The game server's group procedures over the socket, on the test server:
//   "group_user_has_group" {"user_id"}: {"status": true, "message": "false"} for a player in no
//       group (a waiting join request is no group), else "message" is the JSON text
//       {"group": {"id", "name", "avatar_url"}, "state": {"value": n}} of the first group;
//   "group_channel_message_send" {"group_id", "content": {"TYPE", "DATA"}}: a join request
//       posted into a group's chat on the caller's behalf. Only a "GroupJoinRequestData" whose
//       "nakamaUserId" is the caller's own, into a group the caller is not in; the caller then
//       waits in the group as a join request (state 3);
//   "group_channel_message_remove" {"group_id", "message_id"}: a message of that group's chat
//       removed by the group's owner or a deputy, announced in the channel with code 2.
// A refusal is {"status": false, "code": HTTP code, "message": why}.
//
// Threads: the procedures run on the server thread.
#include <memory>
#include <string>

class TestServer;

class TestServerGroupChat {
public:
    explicit TestServerGroupChat(TestServer& server);
    ~TestServerGroupChat();
    TestServerGroupChat(const TestServerGroupChat&) = delete;
    TestServerGroupChat& operator=(const TestServerGroupChat&) = delete;

    void InstallRpcs();
    // A closed group of four fixture players (an owner, a deputy, two members) with a few texts
    // in its chat, for the standalone server; its id.
    static std::string AddFixtureGroup(TestServer& server);

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
