/*
 * Keeps one process per data folder and lets later starts pass links to it. ClaimFolder takes an
 * exclusive file lock first and touches the socket only while holding it, so the lock decides who
 * runs and the socket merely carries links. EndpointFor derives the same address from the folder
 * in both processes, so nothing but the folder has to be shared. HandOff sends one link per line
 * and matches the answer lines to the links by order. On the other side Poll accepts connections,
 * and Serve turns each line into one answer without blocking the loop.
 */
#include "engine/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/LogText.h"

namespace fs = std::filesystem;

namespace {

// When this many connections are open, Poll stops accepting; further senders wait in the socket's
// own queue until a place is free.
constexpr size_t kMaxConnections = 8;
constexpr const char* kLockFileName = "links.lock";
constexpr const char* kSocketFileName = "links.sock";
// The random part of an abstract socket's name, kept in the folder (owner-only): another user
// can neither read it nor guess it, so cannot take the name before the game listens.
constexpr const char* kNameFileName = "links.name";
constexpr size_t kNameSecretBytes = 16;
// This word and the prefix below are what two separate processes say to each other: Serve writes
// them and HandOff compares them. Changing either breaks the hand-off to a game already running
// from a build with the old text.
constexpr std::string_view kTaken = "ok";
constexpr std::string_view kRefusedPrefix = "refused: ";
// How long a later start keeps trying to reach a game that holds the lock but is not listening
// yet (it is just starting).
// How much of a refused link the later start shows.
constexpr size_t kShownLinkBytes = 120;
// Limits only the connecting. A shorter `wait` given to HandOff ends it sooner, and reading the
// answers may go on until `wait` itself is over.
constexpr auto kConnectRetry = std::chrono::milliseconds(1000);

// The socket's address; its length counts only the name's bytes for an abstract socket.
struct Address {
    sockaddr_un raw{};
    socklen_t length = 0;
};

// Gives nothing when the name does not fit in sun_path. EndpointFor relies on this to tell whether
// a socket file is possible for a folder.
std::optional<Address> AddressOf(const SingleInstance::Endpoint& endpoint) {
    Address address;
    address.raw.sun_family = AF_UNIX;
    if (!endpoint.abstractName.empty()) {
        const std::string& name = endpoint.abstractName;
        if (name.size() + 1 > sizeof(address.raw.sun_path)) return std::nullopt;
        address.raw.sun_path[0] = '\0';
        std::memcpy(address.raw.sun_path + 1, name.data(), name.size());
        // An abstract name is not zero-terminated: every byte within the length is part of it.
        // Passing the whole structure's size would make the trailing zeros part of the name. A
        // 62-byte name gives the offset of sun_path + 1 + 62.
        address.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        return address;
    }
    const std::string text = endpoint.file.string();
    // The terminating zero must fit too, so with a sun_path of 108 bytes a path of 107 is accepted
    // and one of 108 is not.
    if (text.empty() || text.size() >= sizeof(address.raw.sun_path)) return std::nullopt;
    std::memcpy(address.raw.sun_path, text.c_str(), text.size() + 1);
    address.length = sizeof(address.raw);
    return address;
}

std::string Describe(const SingleInstance::Endpoint& endpoint) {
    return endpoint.file.empty() ? "the local socket @" + endpoint.abstractName : endpoint.file.string();
}

// FNV-1a: stable across builds and runs, which std::hash does not promise.
uint64_t Fnv1a(std::string_view bytes) {
    // The hash goes into a name that the running game and a later start each compute on their own,
    // so the same path has to give the same value in both.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Resolves symbolic links and relative parts, so two spellings of one folder lead to the same
// endpoint. If that fails, the folder is used as it was given.
fs::path RealPath(const fs::path& folder) {
    std::error_code ec;
    auto real = fs::canonical(folder, ec);
    return ec ? folder : real;
}

// The folder's name secret: 32 hex digits, or empty when there is none (yet).
std::string ReadNameSecret(const fs::path& folder) {
    int fd = ::open((folder / kNameFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return {};
    char text[2 * kNameSecretBytes + 1] = {};
    const auto n = ::read(fd, text, 2 * kNameSecretBytes);
    ::close(fd);
    // A file that is missing, short or still being written counts as no secret. Only a full set of
    // 32 digits is accepted.
    if (n != static_cast<ssize_t>(2 * kNameSecretBytes)) return {};
    const std::string secret(text, 2 * kNameSecretBytes);
    return secret.find_first_not_of("0123456789abcdef") == std::string::npos ? secret : std::string();
}

// A fresh secret for this run, written before the game listens (the lock is held).
bool WriteNameSecret(const fs::path& folder) {
    unsigned char bytes[kNameSecretBytes];
    int random = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (random < 0) return false;
    const bool read = ::read(random, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
    ::close(random);
    if (!read) return false;
    std::string text;
    // Two digits for each byte, with a leading zero: 0x0a becomes "0a". Without the padding the
    // text could come out shorter than the 32 digits ReadNameSecret insists on.
    for (unsigned char b : bytes) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", b);
        text += hex;
    }
    const fs::path file = folder / kNameFileName;
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close comes first in the condition so that it also runs after a failed write. An error
    // reported only at closing counts as a failure as well.
    return ::close(fd) == 0 && written;
}

int NewSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// A link handed over or a link taken counts only between processes of the same user.
bool PeerIsOwnUser(int fd) {
    // The system fills in these credentials, not the peer, so they do not depend on anything the
    // peer sends. If they cannot be read, the peer is treated as a stranger.
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would end the
        // process. send may take only part of the bytes, hence the loop.
        auto n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

int OpenLock(const fs::path& folder, std::string* error) {
    const fs::path file = folder / kLockFileName;
    // O_CLOEXEC matters for the lock: a program started by the game would otherwise inherit the
    // descriptor and could keep the folder locked after the game has ended.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
    return fd;
}

// Whether some process holds the folder's lock, without taking it for long.
bool LockHeld(const fs::path& folder) {
    int fd = OpenLock(folder, nullptr);
    if (fd < 0) return false;
    // A shared lock conflicts with the game's exclusive one but not with other shared ones, so
    // later starts probing at the same moment do not mistake each other for a running game.
    // Closing the descriptor gives the lock back.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

int ConnectTo(const Address& address) {
    int fd = NewSocket();
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.raw), address.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads answer lines until `count` have come, the peer closes or the time is up.
std::vector<std::string> ReadAnswers(int fd, size_t count, std::chrono::steady_clock::time_point deadline) {
    std::vector<std::string> answers;
    std::string pending;
    while (answers.size() < count) {
        // Worked out afresh on each pass, so interrupted polls and answers arriving in pieces
        // cannot stretch the wait past the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd entry{fd, POLLIN, 0};
        int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[1024];
        auto n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        // One read may bring several answers or part of one. From "ok\nok\nref" two answers are
        // taken, and "ref" stays in `pending` for the next read.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            answers.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        if (pending.size() > 4096) break;  // not an answer of ours
    }
    return answers;
}

}  // namespace

SingleInstance::Endpoint SingleInstance::EndpointFor(const fs::path& folder) {
    const fs::path real = RealPath(folder);
    Endpoint endpoint;
    endpoint.file = real / kSocketFileName;
    // The socket file is preferred; only a path too long for an address goes on to the abstract
    // name.
    if (AddressOf(endpoint)) return endpoint;
    char name[64];
    // The fixed text, 16 hash digits and a dash make 30 characters, well within the buffer. With
    // the 32 digits of the secret the name is 62 bytes.
    std::snprintf(name, sizeof name, "pemtar-links-%016llx-", static_cast<unsigned long long>(Fnv1a(real.string())));
    return {{}, name + ReadNameSecret(real)};
}

// Applied at both ends: HandOff spares the connection a link that is bound to be refused, and
// Serve checks again because it cannot know what the sender has checked.
std::optional<std::string> SingleInstance::RefusalOf(std::string_view link) {
    // A line break inside a link would split it into two links.
    if (link.find_first_of("\r\n") != std::string_view::npos) return "it holds a line break";
    if (link.empty()) return "it is empty";
    if (link.size() > kMaxLinkBytes) return "it is longer than " + std::to_string(kMaxLinkBytes) + " bytes";
    // A link names its scheme: a letter, then letters, digits, '+', '-' or '.', then ':'.
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // Only the first colon counts. "a+b:x" passes; ":x" has no scheme, "1a:x" starts with a digit,
    // and "abc:" has its colon at 3 with size 4, so nothing follows it.
    const size_t colon = link.find(':');
    const bool schemed = colon != std::string_view::npos && colon > 0 && isAlpha(link[0]) &&
                         std::all_of(link.begin(), link.begin() + static_cast<std::ptrdiff_t>(colon), [&](char c) {
                             return isAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
                         });
    if (!schemed || colon + 1 == link.size()) return "it is not a link";
    return std::nullopt;
}

SingleInstance::Claim SingleInstance::ClaimFolder(const fs::path& folder) {
    Claim claim;
    int lock = OpenLock(folder, &claim.error);
    if (lock < 0) return claim;
    // LOCK_NB makes a held lock fail at once, so a second start can go on to hand its links over
    // instead of waiting for the first game to end.
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        ::close(lock);
        if (error == EWOULDBLOCK) {
            claim.outcome = ClaimOutcome::AnotherGameRuns;
        } else {
            claim.error = "cannot lock " + (folder / kLockFileName).string() + ": " + std::strerror(error);
        }
        return claim;
    }
    claim.outcome = ClaimOutcome::Claimed;

    // Only an abstract endpoint needs the secret. Writing it under the lock means no other
    // claimant is writing the same file.
    if (EndpointFor(folder).file.empty() && !WriteNameSecret(RealPath(folder))) {
        claim.warning = "cannot write " + (folder / kNameFileName).string() + ": " + std::strerror(errno);
        // The folder is still claimed. With -1 as listener the instance only holds the lock, and
        // Attach does nothing.
        claim.instance.reset(new SingleInstance(lock, -1, {}));
        return claim;
    }
    // Asked for again because the secret has just changed: the endpoint computed above was built
    // from the old one or from none.
    Endpoint endpoint = EndpointFor(folder);
    const auto address = AddressOf(endpoint);
    // Holding the lock, any socket file left here is from a game that ended without removing it.
    std::error_code ignored;
    // bind fails on a path that already exists, so a leftover file would keep this game from
    // listening.
    if (!endpoint.file.empty()) fs::remove(endpoint.file, ignored);
    int fd = address ? NewSocket() : -1;
    if (fd < 0) {
        claim.warning = "no socket for " + Describe(endpoint) + ": " + std::strerror(errno);
        claim.instance.reset(new SingleInstance(lock, -1, {}));
        return claim;
    }
    // The mask belongs to the whole process, so it is put back right after bind, the call that
    // creates the file.
    const mode_t previous = ::umask(0077);  // the socket file is the owner's alone
    int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address->raw), address->length);
    ::umask(previous);
    // The listener must not block, because Poll accepts until nothing is left, and on a blocking
    // socket that last accept would halt the main loop.
    if (bound != 0 || ::listen(fd, 4) != 0 || ::fcntl(fd, F_SETFL, O_NONBLOCK) != 0) {
        claim.warning = "cannot listen at " + Describe(endpoint) + ": " + std::strerror(errno);
        ::close(fd);
        claim.instance.reset(new SingleInstance(lock, -1, {}));
        return claim;
    }
    claim.instance.reset(new SingleInstance(lock, fd, std::move(endpoint)));
    return claim;
}

SingleInstance::HandOffResult SingleInstance::HandOff(const fs::path& folder, const std::vector<std::string>& links,
                                                      std::chrono::milliseconds wait) {
    HandOffResult result;
    const Endpoint endpoint = EndpointFor(folder);
    const auto address = AddressOf(endpoint);
    if (!address) {
        result.error = "no socket address for " + Describe(endpoint);
        return result;
    }
    const auto start = std::chrono::steady_clock::now();
    // One deadline covers connecting and answering: time spent on retries is no longer available
    // for the answers.
    const auto deadline = start + wait;
    int fd = ConnectTo(*address);
    // A game that holds the lock may be a moment away from listening.
    while (fd < 0 && std::chrono::steady_clock::now() < std::min(deadline, start + kConnectRetry) && LockHeld(folder)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fd = ConnectTo(*address);
    }
    if (fd < 0) {
        result.error = "no game answers at " + Describe(endpoint);
        return result;
    }
    if (!PeerIsOwnUser(fd)) {
        ::close(fd);
        result.error = "what answers at " + Describe(endpoint) + " runs as another user";
        return result;
    }

    // Holds only the links that really went out, since answers are matched by position. With
    // "a:1", "bad" and "b:2", the second answer belongs to "b:2", not to "bad". The pointers refer
    // into `links`, which stays unchanged here.
    std::vector<const std::string*> sent;
    for (const auto& link : links) {
        if (auto why = RefusalOf(link)) {
            result.refusals.push_back(LogText::Outside(link, kShownLinkBytes) + ": " + *why);
            continue;
        }
        std::string line = link + "\n";
        if (!SendAll(fd, line)) break;
        sent.push_back(&link);
    }
    ::shutdown(fd, SHUT_WR);
    // With the write side shut, Serve sees the end of the input, sends the answers it still has
    // and closes, while this side can go on reading.
    const auto answers = ReadAnswers(fd, sent.size(), deadline);
    ::close(fd);

    for (size_t i = 0; i < sent.size(); ++i) {
        if (i >= answers.size()) {
            result.refusals.push_back(LogText::Outside(*sent[i], kShownLinkBytes) + ": the running game did not answer");
        } else if (answers[i] != kTaken) {
            std::string_view why = answers[i];
            // The prefix only marks the line as a refusal, so the report keeps just the reason. An
            // answer without it is reported whole.
            if (why.starts_with(kRefusedPrefix)) why.remove_prefix(kRefusedPrefix.size());
            result.refusals.push_back(LogText::Outside(*sent[i], kShownLinkBytes) + ": " +
                                      LogText::Outside(why));
        }
    }
    result.outcome = result.refusals.empty() ? HandOffResult::Outcome::Taken : HandOffResult::Outcome::Refused;
    return result;
}

SingleInstance::SingleInstance(int lock, int listener, Endpoint endpoint)
    : lock(lock), listener(listener), endpoint(std::move(endpoint)) {}

void SingleInstance::Attach(MainLoop& loop, double seconds) {
    if (listener < 0) return;
    pollSeconds = seconds;
    // The callback keeps `this` and a reference to `loop`, so neither may go away while the hook
    // is in place.
    hook = loop.AddHook(LoopPhase::Network, [this, &loop] { Poll(loop.UnscaledTime()); });
}

SingleInstance::~SingleInstance() {
    // The hook goes first, because its callback uses the connections and the listener closed
    // below.
    hook.Reset();
    for (auto& connection : connections) ::close(connection.fd);
    if (listener >= 0) {
        ::close(listener);
        std::error_code ignored;
        // Done while the lock is still held. After the lock is dropped a new game could already
        // have made its own socket file at this path, and this would delete it.
        if (!endpoint.file.empty()) fs::remove(endpoint.file, ignored);
    }
    // The lock file stays: removing it while another start has it open would let two games
    // hold two different locks.
    ::close(lock);
}

void SingleInstance::Poll(double now) {
    // Skipping applies only while nothing is open; with a connection open, each call accepts and
    // serves. After a look at 10.0 with 0.2 between looks, an idle game looks again at 10.2.
    if (connections.empty() && now < nextAccept) return;
    nextAccept = now + pollSeconds;
    while (connections.size() < kMaxConnections) {
        int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) break;
        if (!PeerIsOwnUser(fd)) {
            Console::Warning("SingleInstance: a connection from another user is refused");
            ::close(fd);
            continue;
        }
        connections.push_back({fd, {}, {}, 0, false, now});
    }
    // The descriptor is closed inside the test, just before the entry is removed, because
    // Connection does not close it by itself.
    std::erase_if(connections, [&](Connection& connection) {
        if (Serve(connection, now)) {
            // A sender that neither sends nor reads holds a place others may need.
            if (now - connection.lastActivity <= kIdleSeconds) return false;
            Console::Warning("SingleInstance: dropped a connection idle for more than " +
                             std::to_string(static_cast<int>(kIdleSeconds)) + " seconds");
        }
        ::close(connection.fd);
        return true;
    });
}

bool SingleInstance::Serve(Connection& connection, double now) {
    // Queues the reason as the answer for one link. With `last` set, reading stops for good and
    // the connection ends once its answers are sent.
    auto refuse = [&](const std::string& why, bool last) {
        Console::Warning("SingleInstance: refused a link: " + why);
        connection.answers += std::string(kRefusedPrefix) + why + "\n";
        if (last) connection.closing = true;
    };
    char buffer[4096];
    bool ended = false;
    // Reads until the socket has nothing more for now. A closing connection skips straight to
    // sending what is left.
    while (!connection.closing) {
        auto n = ::recv(connection.fd, buffer, sizeof(buffer), 0);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;  // the sender is done, or gone
            break;
        }
        connection.lastActivity = now;
        connection.pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; !connection.closing && (end = connection.pending.find('\n')) != std::string::npos;) {
            std::string link = connection.pending.substr(0, end);
            connection.pending.erase(0, end + 1);
            if (!link.empty() && link.back() == '\r') link.pop_back();
            // Refused and empty lines count too. Of 18 links the first 16 are examined, the 17th
            // is answered with this refusal, and the 18th gets no answer, which HandOff reports as
            // such.
            if (++connection.links > kMaxLinksPerConnection) {
                refuse("more than " + std::to_string(kMaxLinksPerConnection) + " links at once", true);
            } else if (auto why = RefusalOf(link)) {
                refuse(*why, false);
            } else {
                Application::Shared().NotifyDeepLink(link);
                connection.answers += std::string(kTaken) + "\n";
            }
        }
        // What is left here has no line break yet. Without this limit a sender that never ends its
        // line could make `pending` grow without end.
        if (!connection.closing && connection.pending.size() > kMaxLinkBytes) {
            refuse("it is longer than " + std::to_string(kMaxLinkBytes) + " bytes", true);
        }
    }
    if (ended && !connection.closing) {
        // An unfinished line may be a link cut short, so it is refused rather than passed on.
        if (!connection.pending.empty()) refuse("it does not end with a line break", false);
        connection.closing = true;
    }
    while (!connection.answers.empty()) {
        auto n = ::send(connection.fd, connection.answers.data(), connection.answers.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        // The sender is not reading fast enough. The rest stays in `answers` for the next frame,
        // and the idle limit in Poll ends the wait if nothing moves.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) return false;  // the sender went away
        connection.lastActivity = now;
        connection.answers.erase(0, static_cast<size_t>(n));
    }
    // All answers are out: a closing connection is finished, and any other stays open for more
    // links.
    return !connection.closing;
}
