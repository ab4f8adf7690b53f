// pemtar-testserver: the game server of our tests, run on its own so the game can be played
// against it. It speaks the game server's protocol on 127.0.0.1, keeps its world in memory
// (accounts, storage, friends, groups, matches, parties) and answers every procedure the game
// calls from the fixture files beside it. Nothing is kept after it stops.
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

std::atomic<bool> stopping{false};

void OnSignal(int) { stopping = true; }

int Usage(std::ostream& out, int status) {
    out << "usage: pemtar-testserver [--port N] [--fixtures DIR] [--seed N] [--level N]\n"
           "  --port N        listen on 127.0.0.1:N (default 7350)\n"
           "  --fixtures DIR  the procedure replies and documents (default: the source tree's)\n"
           "  --seed N        seed the order of replies and the events they cause\n"
           "  --level N       new accounts start at level N (default 1)\n";
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    LocalGameServerOptions options;
    options.fixtures = std::filesystem::path(PEMTAR_TESTSERVER_FIXTURES);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") return Usage(std::cout, 0);
        if (arg == "--port" && hasValue) {
            const int port = std::atoi(argv[++i]);
            if (port <= 0 || port > 65535) return Usage(std::cerr, 2);
            options.port = static_cast<uint16_t>(port);
        } else if (arg == "--fixtures" && hasValue) {
            options.fixtures = argv[++i];
        } else if (arg == "--level" && hasValue) {
            const int level = std::atoi(argv[++i]);
            if (level < 1 || level > 1000) return Usage(std::cerr, 2);
            options.startingLevel = level;
        } else if (arg == "--seed" && hasValue) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            return Usage(std::cerr, 2);
        }
    }
    try {
        LocalGameServer server(options);
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::cout << "pemtar-testserver listening on " << server.Server().HttpUrl() << " (Ctrl-C stops it)"
                  << std::endl;
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::cout << "pemtar-testserver stopped" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "pemtar-testserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
