#pragma once
// The test server with an account "me" and a game-server facade signed in as it (no socket:
// the friends live on the HTTP API), other players whose friendship with "me" a test sets, and
// the client's scene with the analytics recorded around it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/Console.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerWorld.h"

struct FriendshipServer {
    FriendshipServer() { me = Player("me"); }
    // Signs a facade in as "me" (the client needs the scene's main loop) and makes it and an
    // analytics manager the registered ones.
    void Register() {
        nakama = std::make_shared<NakamaManager>();
        NakamaConnectionSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.Port();
        settings.timeoutSeconds = 1e6;  // the virtual clock races ahead of the server thread
        nakama->client = std::make_shared<NakamaClient>(settings);
        auto tokens = server.IssueTokens(me);
        nakama->session = NakamaSession::Restore(tokens.token, tokens.refreshToken).value;
        nakama->NakamaUserId = me;
        ServiceLocator::Register(nakama);
        ServiceLocator::Register(std::make_shared<BIManager>(Market::Myket, false));
    }
    // A new account with that name; its user id.
    std::string Player(const std::string& name) {
        TestAccount account;
        account.username = name;
        account.displayName = name;
        return server.World().AddAccount(account);
    }

    TestServer server;
    std::string me;
    std::shared_ptr<NakamaManager> nakama;
};

// Frames, with a short pause each so the server's answers arrive, until `done`.
inline bool RunUntil(SceneDriver& driver, const std::function<bool()>& done, int frames = 20000) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        driver.Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return done();
}

struct FriendshipWorld : FriendshipServer {
    FriendshipWorld() { Register(); }

    bool RunUntil(const std::function<bool()>& done) { return ::RunUntil(driver, done); }
    // A few frames with a pause each, for what is on its way.
    void Settle() {
        for (int i = 0; i < 30; ++i) {
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
};
