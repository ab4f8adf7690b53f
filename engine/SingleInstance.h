#pragma once
// One running game per data folder receives the app's links. The running game listens on a
// local socket in its data folder (owner-only, like the folder); a later start with links
// hands them over there and ends, as a phone hands a link to the app that is already open.
// Each link arrives through Application::NotifyDeepLink on the main loop.
//
// A link is one line of at most kMaxLinkBytes; a longer one, or a connection that sends more
// than kMaxLinksPerConnection links, is cut off. Nothing waits: the socket is polled once per
// frame without blocking.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/MainLoop.h"

class SingleInstance {
public:
    static constexpr size_t kMaxLinkBytes = 8192;
    static constexpr size_t kMaxLinksPerConnection = 16;

    // Hands `links` to the game listening at `socketPath`; false when none listens there.
    [[nodiscard]] static bool HandOff(const std::filesystem::path& socketPath, const std::vector<std::string>& links);

    // Listens at `socketPath` (a stale socket file of a game that ended is replaced); empty, with
    // `error` saying why, when it cannot.
    [[nodiscard]] static std::unique_ptr<SingleInstance> Listen(MainLoop& loop, const std::filesystem::path& socketPath,
                                                                std::string* error = nullptr);
    ~SingleInstance();  // stops listening and removes the socket file
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    struct Connection {
        int fd = -1;
        std::string pending;
        size_t links = 0;
    };
    SingleInstance(int listener, std::filesystem::path socketPath);
    void Poll();
    // Reads what a connection has sent; false once it is finished with.
    bool ReadFrom(Connection& connection);

    int listener = -1;
    std::filesystem::path socketPath;
    std::vector<Connection> connections;
    LoopHook hook;
};
