#pragma once
// The game server's party procedures on the test server: the full party's match, created for
// exactly the members of the caller's party, and the party invitation, stored as the invitee's
// persistent notification and pushed to its socket. The party operations themselves (create,
// join, requests, data, presence, close, party tickets) are the real-time behaviour's, and party
// tickets are grouped into matches by the test server's matchmaker.
//
// Threads: the procedures run on the server thread; InstallRpcs may be called from any thread.
#include <memory>
#include <string>

class TestServer;
class TestServerRealtime;
class TestServerMatches;

class TestServerParty {
public:
    TestServerParty(TestServer& server, TestServerRealtime& realtime, TestServerMatches& matches);
    ~TestServerParty();
    TestServerParty(const TestServerParty&) = delete;
    TestServerParty& operator=(const TestServerParty&) = delete;

    // "create_full_match": the caller leads a full party of the arena named in the payload; the
    // reply is {"match_id": id}, or {"match_id": "", "error": why}.
    // "send_party_invite": the body names a known receiver and a code-201 notification, stored
    // and pushed with the caller as its sender; the reply is {"status": true}.
    void InstallRpcs();

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};
