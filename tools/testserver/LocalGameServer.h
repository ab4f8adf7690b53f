#pragma once
// The test server set up as a game server to play against: fixed port, the online-services
// document, every procedure of the game answered from fixture files, and new accounts that
// start with a level and a wallet. Used by pemtar-testserver and by its own tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class TestServer;
class TestServerRealtime;

struct LocalGameServerOptions {
    uint16_t port = 7350;             // 0: a free port (tests)
    std::filesystem::path fixtures;   // OnlineServicesConfig.json, procedures.json
    std::optional<uint32_t> seed;     // the order of replies and the events they cause
};

class LocalGameServer {
public:
    // Throws when a fixture is missing or malformed, or a procedure of the game has no reply.
    explicit LocalGameServer(const LocalGameServerOptions& options);
    ~LocalGameServer();
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    [[nodiscard]] TestServer& Server();
    [[nodiscard]] TestServerRealtime& Realtime();

private:
    std::unique_ptr<TestServer> server;
    std::unique_ptr<TestServerRealtime> realtime;
};
