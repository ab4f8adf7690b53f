/*
 * Starts a server of its own for each test and points the client at it before the test body runs;
 * the body still has to call Connect.
 */
#pragma once
// The facade against the local game server of the fixtures (seed 3), on a free port.
#include <cstdlib>
#include <filesystem>

#include "tests/server/ServerTestFixture.h"
#include "tools/testserver/LocalGameServer.h"

inline std::filesystem::path LocalServerFixtures() {
    const char* source = std::getenv("PEMTAR_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tools" / "testserver" / "fixtures";
}

struct LocalServerTest : ServerTest {
    LocalServerTest() : local(Options()) {
        auto data = Connection();
        // Options() asks for port 0, so the real port is known only from the started server.
        data.Port = local.Server().Port();
        data.ServerKey = local.Server().GetOptions().serverKey;
        nakama->SetConnection(data);
    }
    static LocalGameServerOptions Options() {
        LocalGameServerOptions options;
        options.port = 0;
        options.fixtures = LocalServerFixtures();
        options.seed = 3;
        return options;
    }
    LocalGameServer local;
};
