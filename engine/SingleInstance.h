#pragma once
// One running game per data folder. The game claims its folder at start: it holds an exclusive
// lock on "links.lock" in the folder for as long as it runs (the system drops the lock when the
// process ends, however it ends) and listens on a local socket for the links of later starts. A
// later start on the same folder finds the lock held and, as a phone hands a link to the app
// that is already open, hands its links over there and ends.
//
// The socket is "links.sock" in the folder (owner-only, like the folder). When that path is too
// long for a local socket address, the game listens on an abstract socket instead, named after a
// hash of the folder's real path and a random part that each run writes to "links.name" in the
// folder (so another user cannot take the name first). Either way both ends check that the peer
// runs as the same user, so no other account can send links or catch them.
//
// The hand-off tells the truth: the running game answers each link with "ok" or with why it was
// refused, and the later start reports what it was told. A link is one line of at most
// kMaxLinkBytes; a longer one, or more than kMaxLinksPerConnection links on one connection, is
// refused, and so is a line that does not name a scheme ("scheme:..."): it is not a link. A
// connection that sends and reads nothing for kIdleSeconds (the loop's real time) is dropped, so
// stale senders cannot hold the places later starts need. The running game never waits: it
// looks for a new connection without blocking every `pollSeconds` of the loop's real time
// (a few times a second: a still screen makes no system call for it each frame), and serves an
// open connection every frame.
// Each link it takes arrives through Application::NotifyDeepLink on the main loop.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MainLoop.h"

class SingleInstance {
public:
    static constexpr size_t kMaxLinkBytes = 8192;
    static constexpr size_t kMaxLinksPerConnection = 16;
    static constexpr double kIdleSeconds = 3;
    static constexpr double kPollSeconds = 0.2;

    // Where the game of a folder listens: a socket file, or (path too long) an abstract name.
    struct Endpoint {
        std::filesystem::path file;  // empty for an abstract socket
        std::string abstractName;    // without the leading zero byte; empty for a socket file
    };
    [[nodiscard]] static Endpoint EndpointFor(const std::filesystem::path& folder);

    // Why a link cannot be handed over at all; nothing when it can.
    [[nodiscard]] static std::optional<std::string> RefusalOf(std::string_view link);

    enum class ClaimOutcome { Claimed, AnotherGameRuns, Failed };
    struct Claim {
        ClaimOutcome outcome = ClaimOutcome::Failed;
        std::unique_ptr<SingleInstance> instance;  // set when Claimed
        std::string error;                         // why, when Failed
        // Claimed, but later starts cannot reach this game (the lock holds, the socket failed).
        std::string warning;
    };
    // Makes this process the game of `folder` (which must exist).
    [[nodiscard]] static Claim ClaimFolder(const std::filesystem::path& folder);

    struct HandOffResult {
        enum class Outcome {
            NoAnswer,  // no game could be reached, or it stopped answering (`error` says which)
            Taken,     // the running game took every link
            Refused,   // at least one link was refused (`refusals`); the others were taken
        };
        Outcome outcome = Outcome::NoAnswer;
        std::vector<std::string> refusals;  // "LINK: why", for each refused link
        std::string error;
    };
    // Hands `links` to the game that runs on `folder`, waiting at most `wait` for its answers.
    [[nodiscard]] static HandOffResult HandOff(const std::filesystem::path& folder,
                                               const std::vector<std::string>& links,
                                               std::chrono::milliseconds wait = std::chrono::seconds(5));

    // Starts taking links on `loop` (links sent before this wait in the socket), looking for new
    // connections every `pollSeconds` (0: every frame).
    void Attach(MainLoop& loop, double pollSeconds = kPollSeconds);

    ~SingleInstance();  // stops listening, removes the socket file, drops the lock
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

private:
    struct Connection {
        int fd = -1;
        std::string pending;  // bytes of a link not yet ended by its line break
        std::string answers;  // not yet sent
        size_t links = 0;
        bool closing = false;  // send what is left of `answers`, then close
        double lastActivity = 0;  // the loop's unscaled time of the last byte read or sent
    };
    SingleInstance(int lock, int listener, Endpoint endpoint);
    void Poll(double now);
    // Reads and answers what a connection has sent; false once it is finished with.
    bool Serve(Connection& connection, double now);

    int lock = -1;
    int listener = -1;
    Endpoint endpoint;
    std::vector<Connection> connections;
    double pollSeconds = kPollSeconds;
    double nextAccept = 0;  // the loop's unscaled time of the next look for a new connection
    LoopHook hook;
};
