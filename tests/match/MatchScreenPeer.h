#pragma once
// Another player's game in a process of its own: the peer program (MatchScreenPeerMain.cpp)
// runs the real client around its own match screen, with its own scene, services, facade and
// socket, as a second game on the machine would. The client keeps much of its state process-wide
// (the registry of services, the navigation, the current loop and scene), so two games cannot
// share one process; a process each is what players have anyway.
//
// The two clocks go in step: the peer runs one frame of its virtual clock for each frame of the
// test's loop (Tick), alongside the test's next frame, so a turn's seconds and the screens'
// delays pass alike on both sides.
//
// The line to the peer, a socket pair on the peer's descriptor 3: the peer sends 'R' once its
// screen has joined the match; then each 't' from the test runs one frame, answered by 'p'
// (playing) or 'd' (its result screen is up and has read the server). When the test closes its
// end, the peer sends a line "outcome N" (its result screen's GameFinishState, "none" without
// one), a line "moves N"
// (the lines it picked on its board) and what its board showed last (MatchScreenPlayer::
// ShownBoard), and ends.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestServer.h"

extern char** environ;

class MatchScreenPeer {
public:
    struct Account {
        std::string userId, username, displayName;
    };

    // Starts the peer for the account of `server`, to play `matchId`.
    MatchScreenPeer(TestServer& server, const Account& account, const std::string& matchId) {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
        // Above the descriptors the peer is given, so that its duplicate never is the same one.
        line = ::fcntl(pair[0], F_DUPFD_CLOEXEC, 10);
        const int theirs = ::fcntl(pair[1], F_DUPFD_CLOEXEC, 10);
        ::close(pair[0]);
        ::close(pair[1]);
        const auto tokens = server.IssueTokens(account.userId);
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
        environment.push_back("PEMTAR_PEER_PORT=" + std::to_string(server.Port()));
        environment.push_back("PEMTAR_PEER_USER=" + account.userId);
        environment.push_back("PEMTAR_PEER_USERNAME=" + account.username);
        environment.push_back("PEMTAR_PEER_DISPLAY_NAME=" + account.displayName);
        environment.push_back("PEMTAR_PEER_TOKEN=" + tokens.token);
        environment.push_back("PEMTAR_PEER_REFRESH_TOKEN=" + tokens.refreshToken);
        environment.push_back("PEMTAR_PEER_MATCH=" + matchId);
        environment.push_back("GTEST_BRIEF=1");
        std::vector<char*> envp;
        for (auto& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        std::string program = MATCH_SCREEN_PEER_PROGRAM;
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, theirs, 3);
        if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(theirs);
        alive = pid > 0 && line >= 0 && Receive() == 'R';
    }
    ~MatchScreenPeer() {
        if (line >= 0) ::close(line);
        if (pid > 0 && !ended) {
            ::kill(pid, SIGKILL);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    MatchScreenPeer(const MatchScreenPeer&) = delete;
    MatchScreenPeer& operator=(const MatchScreenPeer&) = delete;

    // Whether the peer joined the match and still answers.
    [[nodiscard]] bool Alive() const { return alive; }
    // Whether its result screen is up and has read what it shows.
    [[nodiscard]] bool Done() const { return done; }

    // One frame of the peer's clock, run while the test runs its own next frame: the answer to
    // the frame asked for at the last tick is read, then the next frame is asked for.
    void Tick() {
        ReadAnswer();
        if (!alive) return;
        const char tick = 't';
        if (::send(line, &tick, 1, MSG_NOSIGNAL) != 1) {
            alive = false;
            return;
        }
        awaiting = true;
    }

    struct Ending {
        int exitStatus = -1;         // the peer's, -1 when it was killed or never started
        std::optional<int> outcome;  // its result screen's GameFinishState, none without one
        int moves = 0;               // the lines it picked on its board
        std::string board;           // what its board showed last
    };
    // Stops the stepping: the peer reports and ends.
    Ending Finish() {
        Ending ending;
        if (line < 0 || pid <= 0) return ending;
        ReadAnswer();
        ::shutdown(line, SHUT_WR);
        std::string report;
        char buffer[4096];
        while (WaitReadable()) {
            const ssize_t got = ::recv(line, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            report.append(buffer, static_cast<size_t>(got));
        }
        alive = false;
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid) {
            ended = true;
            if (WIFEXITED(status)) ending.exitStatus = WEXITSTATUS(status);
        }
        ending.outcome = TakeNumber(report, "outcome ");
        ending.moves = TakeNumber(report, "moves ").value_or(0);
        ending.board = report;
        return ending;
    }

private:
    // The number of the report's first line when it starts with `head` (none when it holds
    // none); the line is taken off.
    static std::optional<int> TakeNumber(std::string& report, const std::string& head) {
        if (report.rfind(head, 0) != 0) return std::nullopt;
        const auto end = report.find('\n');
        const std::string text = report.substr(head.size(), end - head.size());
        report = end == std::string::npos ? std::string() : report.substr(end + 1);
        char* after = nullptr;
        const long number = std::strtol(text.c_str(), &after, 10);
        if (text.empty() || *after != '\0') return std::nullopt;
        return static_cast<int>(number);
    }
    // A minute at most for the peer to answer: it may be slow under the sanitizers, never stuck.
    [[nodiscard]] bool WaitReadable() const {
        pollfd watched{line, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&watched, 1, 60000);
        } while (ready < 0 && errno == EINTR);
        return ready > 0;
    }
    void ReadAnswer() {
        if (!awaiting) return;
        awaiting = false;
        const char answer = Receive();
        if (answer != 'p' && answer != 'd') alive = false;
        done = answer == 'd';
    }
    char Receive() {
        char answer = 0;
        if (!WaitReadable() || ::recv(line, &answer, 1, 0) != 1) return 0;
        return answer;
    }

    int line = -1;
    pid_t pid = -1;
    bool alive = false;
    bool done = false;
    bool awaiting = false;  // a frame asked for and not answered yet
    bool ended = false;
};
