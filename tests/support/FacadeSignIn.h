#pragma once
// A game-server facade signed in to the test server as `userId` with a session the server
// issued, its HTTP client on 127.0.0.1; no socket (SignInWithSocket adds it).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/MainLoop.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"
#include "tests/support/TestServer.h"

inline NakamaConnectionSettings TestServerConnection(TestServer& server) {
    NakamaConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server.Port();
    settings.timeoutSeconds = 1e6;  // the virtual clock races ahead of the server thread
    return settings;
}

inline void SignInOverHttp(NakamaManager& nakama, TestServer& server, const std::string& userId) {
    nakama.client = std::make_shared<NakamaClient>(TestServerConnection(server));
    auto tokens = server.IssueTokens(userId);
    nakama.session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
    nakama.NakamaUserId = userId;
}

// The same with the real-time socket connected (over `loop`'s frames).
inline void SignInWithSocket(NakamaManager& nakama, TestServer& server, const std::string& userId, MainLoop& loop) {
    SignInOverHttp(nakama, server, userId);
    NakamaSocketOptions options;
    options.keepAliveSeconds = 1e6;
    nakama.socket = std::make_shared<NakamaSocket>(TestServerConnection(server), options);
    auto connect = nakama.socket->Connect(*nakama.session);
    EXPECT_TRUE(loop.RunUntil([&] { return connect.IsCompleted(); }, 400000));
    EXPECT_TRUE(connect.GetResult().ok());
    nakama.IsConnected = true;
}
