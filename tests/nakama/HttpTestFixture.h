#pragma once
// A main loop on the real clock, a test server on loopback and a client pointed at it, with
// users signed in straight from the server's world (no authenticate round trip).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/MainLoop.h"
#include "engine/Task.h"
#include "sdk/nakama/NakamaClient.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

class HttpFixture : public ::testing::Test {
protected:
    HttpFixture() { loop.SetTargetFrameRate(500); }

    [[nodiscard]] NakamaConnectionSettings Settings() const {
        NakamaConnectionSettings settings;
        settings.scheme = server.Tls() ? "https" : "http";
        settings.host = server.Host();
        settings.port = server.Port();
        settings.timeoutSeconds = 5;
        return settings;
    }

    // Runs the loop until the task ends; throws when it does not within the time given.
    template <typename T>
    T Await(const Task<T>& task, double seconds = 10) {
        double deadline = loop.UnscaledTime() + seconds;
        loop.RunUntil([&] { return task.IsCompleted() || loop.UnscaledTime() > deadline; }, 1000000);
        if (!task.IsCompleted()) throw std::runtime_error("the call did not finish in time");
        return task.GetResult();
    }

    // A canned account and a session for it.
    NakamaSession SignIn(const std::string& username, TestAccount account = {}) {
        account.username = username;
        std::string userId = server.World().AddAccount(std::move(account));
        auto tokens = server.IssueTokens(userId);
        auto session = NakamaSession::Restore(tokens.token, tokens.refreshToken);
        EXPECT_TRUE(session.ok()) << session.error.ToString();
        return session.value;
    }

    MainLoop loop;  // declared first: the client's pump lives on it
    TestServer server;
    NakamaClient client{Settings(), &loop};
};
