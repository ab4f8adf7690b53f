#include "engine/SingleInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Application.h"
#include "engine/Console.h"

namespace {

constexpr size_t kMaxConnections = 8;

bool Address(const std::filesystem::path& path, sockaddr_un& address, std::string* error) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.empty() || text.size() >= sizeof(address.sun_path)) {
        if (error) *error = "the socket path is too long for the system: " + text;
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool SingleInstance::HandOff(const std::filesystem::path& socketPath, const std::vector<std::string>& links) {
    sockaddr_un address;
    if (!Address(socketPath, address, nullptr)) return false;
    int fd = NewSocket();
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return false;
    }
    bool sent = true;
    for (const auto& link : links) {
        // A line break inside a link would split it into two links.
        if (link.find_first_of("\r\n") != std::string::npos || link.size() > kMaxLinkBytes) continue;
        sent = sent && SendAll(fd, link + "\n");
    }
    ::close(fd);
    return sent;
}

std::unique_ptr<SingleInstance> SingleInstance::Listen(MainLoop& loop, const std::filesystem::path& socketPath,
                                                       std::string* error) {
    sockaddr_un address;
    if (!Address(socketPath, address, error)) return nullptr;
    // A socket file nobody answers on is left over from a game that ended without removing it.
    if (std::filesystem::exists(std::filesystem::symlink_status(socketPath))) {
        if (HandOff(socketPath, {})) {
            if (error) *error = "another game listens at " + socketPath.string();
            return nullptr;
        }
        std::error_code ignored;
        std::filesystem::remove(socketPath, ignored);
    }
    int fd = NewSocket();
    if (fd < 0) {
        if (error) *error = std::string("socket: ") + std::strerror(errno);
        return nullptr;
    }
    const mode_t previous = ::umask(0077);  // the socket file is the owner's alone
    int bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::umask(previous);
    if (bound != 0 || ::listen(fd, 4) != 0 || ::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
        if (error) *error = std::string("listening at ") + socketPath.string() + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<SingleInstance> instance(new SingleInstance(fd, socketPath));
    auto* self = instance.get();
    instance->hook = loop.AddHook(LoopPhase::Network, [self] { self->Poll(); });
    return instance;
}

SingleInstance::SingleInstance(int listener, std::filesystem::path socketPath)
    : listener(listener), socketPath(std::move(socketPath)) {}

SingleInstance::~SingleInstance() {
    hook.Reset();
    for (auto& connection : connections) ::close(connection.fd);
    ::close(listener);
    std::error_code ignored;
    std::filesystem::remove(socketPath, ignored);
}

void SingleInstance::Poll() {
    while (connections.size() < kMaxConnections) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        connections.push_back({fd, {}, 0});
    }
    std::erase_if(connections, [this](Connection& connection) {
        if (ReadFrom(connection)) return false;
        ::close(connection.fd);
        return true;
    });
}

bool SingleInstance::ReadFrom(Connection& connection) {
    char buffer[4096];
    while (true) {
        auto n = ::recv(connection.fd, buffer, sizeof(buffer), 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // the sender is done (a last line without its break is dropped)
        connection.pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = connection.pending.find('\n')) != std::string::npos;) {
            std::string link = connection.pending.substr(0, end);
            connection.pending.erase(0, end + 1);
            if (++connection.links > kMaxLinksPerConnection) {
                Console::Warning("SingleInstance: too many links on one connection; the rest are dropped");
                return false;
            }
            Application::Shared().NotifyDeepLink(link);
        }
        if (connection.pending.size() > kMaxLinkBytes) {
            Console::Warning("SingleInstance: a link longer than " + std::to_string(kMaxLinkBytes) + " bytes is dropped");
            return false;
        }
    }
}
