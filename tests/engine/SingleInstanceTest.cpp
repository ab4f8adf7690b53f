/*
 * Starts a game instance and later starts in one process and checks what passes between them over
 * the socket. The fixture owns a folder, a loop on a virtual clock and a list of the links the
 * shared application has reported. Claim attaches an instance to that loop, so connections are
 * taken and answered while the test runs frames. HandOff plays a proper later start on a second
 * thread, while Raw and Connect write to the socket directly to send what a proper sender would
 * not. An instance lives in the test body and so ends before the fixture's loop and folder do.
 */
#include "engine/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <future>

#include "engine/Application.h"

namespace {

using Outcome = SingleInstance::HandOffResult::Outcome;

class SingleInstanceTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side apart. Tests within one process
    // share the path, so the folder is emptied before each test and removed after it.
    SingleInstanceTest() {
        // Socket paths are short on this system: a folder of its own right under /tmp.
        folder = std::filesystem::path("/tmp") / ("pemtar-si-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~SingleInstanceTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path Socket() const { return folder / "links.sock"; }

    // Looks for connections every frame unless told otherwise: the frames of these tests do not
    // move the clock.
    std::unique_ptr<SingleInstance> Claim(const std::filesystem::path& where, double pollSeconds = 0) {
        auto claim = SingleInstance::ClaimFolder(where);
        EXPECT_EQ(claim.outcome, SingleInstance::ClaimOutcome::Claimed) << claim.error;
        EXPECT_EQ(claim.warning, "");
        // Without Attach no frame would serve the socket, and a hand-off would wait for answers
        // that never come.
        if (claim.instance) claim.instance->Attach(loop, pollSeconds);
        // The move is needed because a member of a local struct is not moved by a plain return,
        // and a unique_ptr cannot be copied. The result is null when the claim failed, so callers
        // assert it before going on.
        return std::move(claim.instance);
    }
    // The kernel completes the connection from the listener's backlog, so connecting works on the
    // loop's own thread before any frame has accepted it. The caller closes the descriptor.
    int Connect() const {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, Socket().c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        return fd;
    }
    // Takes only what has already arrived: with MSG_DONTWAIT the read ends at an empty buffer (-1)
    // as well as at a closed connection (0). Run the frames that produce the answers first.
    static std::string Answers(int fd) {
        std::string answers;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;) answers.append(buffer, size_t(n));
        return answers;
    }
    // The later start waits for the running game's answers, which come as its frames run.
    SingleInstance::HandOffResult HandOff(const std::filesystem::path& where, std::vector<std::string> links) {
        // The async policy matters: a deferred call would never report ready, and the loop below
        // would spin for good. Capturing by reference is fine because the result is fetched before
        // this function returns.
        auto handed = std::async(std::launch::async, [&] { return SingleInstance::HandOff(where, links); });
        while (handed.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) loop.RunFrame();
        return handed.get();
    }
    // Sends bytes as a careless sender would and returns what the game answered.
    std::string Raw(const std::string& bytes) {
        int fd = Connect();
        (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        // These frames run while the sender can still write, so complete lines are answered here.
        // The shutdown that follows ends the sending side only: the game then sees the end of the
        // input, can judge an unfinished last line, and its answers can still be read.
        for (int i = 0; i < 3; ++i) loop.RunFrame();
        ::shutdown(fd, SHUT_WR);
        for (int i = 0; i < 3; ++i) loop.RunFrame();
        std::string answers = Answers(fd);
        ::close(fd);
        return answers;
    }

    std::filesystem::path folder;
    MainLoop loop{std::make_unique<VirtualClock>()};
    std::vector<std::string> received;
    // Declared after the list it fills, so it is destroyed first. The event belongs to the shared
    // application, which outlives each test's fixture.
    EventSubscription listening =
        Application::Shared().deepLinkActivated.Subscribe([this](const std::string& link) { received.push_back(link); });
};

TEST_F(SingleInstanceTest, ALaterStartFindsTheRunningGameAndHandsItsLinksOver) {
    // Called directly, without the helper's frames: with no instance there is no one to answer,
    // and the call has to return by itself.
    EXPECT_EQ(SingleInstance::HandOff(folder, {"tarnopemtar://game?Tarnowix_DLT_300"}).outcome, Outcome::NoAnswer)
        << "nobody runs yet";
    {
        // A plain file at the socket's path is enough to be in the way of a new socket; the claim
        // below must succeed despite it. The block closes the file first.
        std::ofstream stale(Socket());  // what a game that was killed leaves behind
    }
    auto running = Claim(folder);
    ASSERT_TRUE(running);
    EXPECT_EQ(std::filesystem::status(Socket()).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);
    // This second claim comes from the same process, so the claim must exclude others within one
    // process as well as between two.
    EXPECT_EQ(SingleInstance::ClaimFolder(folder).outcome, SingleInstance::ClaimOutcome::AnotherGameRuns);

    auto handed = HandOff(folder, {"tarnopemtar://game?Tarnowix_DLT_300?tx=1", "tarnopemtar://game?Tarnowix_DLT_333"});
    EXPECT_EQ(handed.outcome, Outcome::Taken) << handed.error;
    EXPECT_EQ(received, (std::vector<std::string>{"tarnopemtar://game?Tarnowix_DLT_300?tx=1",
                                                  "tarnopemtar://game?Tarnowix_DLT_333"}));
    running.reset();
    EXPECT_FALSE(std::filesystem::exists(Socket()));
    EXPECT_EQ(SingleInstance::ClaimFolder(folder).outcome, SingleInstance::ClaimOutcome::Claimed)
        << "the folder is free once the game has ended";
}

TEST_F(SingleInstanceTest, AFolderTooDeepForASocketPathStillHandsOver) {
    // The path grows by 26 characters a step until it is at least twice what sun_path holds (108
    // bytes on Linux), so no socket file in the folder could be addressed.
    auto deep = folder;
    while (deep.string().size() < 2 * sizeof(sockaddr_un::sun_path)) deep /= "a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    // Asked before anyone has claimed the folder, so this is the name without a run's random part.
    // It serves as the prefix to compare with further down.
    const auto endpoint = SingleInstance::EndpointFor(deep);
    EXPECT_TRUE(endpoint.file.empty());
    EXPECT_FALSE(endpoint.abstractName.empty());
    EXPECT_NE(endpoint.abstractName, SingleInstance::EndpointFor(deep / "other").abstractName);

    auto running = Claim(deep);
    ASSERT_TRUE(running);
    auto handed = HandOff(deep, {"tarnopemtar://game?Tarnowix_DLT_301"});
    EXPECT_EQ(handed.outcome, Outcome::Taken) << handed.error;
    EXPECT_EQ(received, (std::vector<std::string>{"tarnopemtar://game?Tarnowix_DLT_301"}));

    // The name carries a random part of this run, readable by the folder's owner alone: another
    // user cannot work it out from the path and take it first.
    const auto named = SingleInstance::EndpointFor(deep).abstractName;
    EXPECT_EQ(named.size(), endpoint.abstractName.size() + 32);
    EXPECT_TRUE(named.starts_with(endpoint.abstractName));
    EXPECT_EQ(std::filesystem::status(deep / "links.name").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // The old instance must go before the new claim is made. In a plain assignment Claim would run
    // first, while the old instance still held the folder, and would be refused.
    running.reset();
    running = Claim(deep);
    EXPECT_NE(SingleInstance::EndpointFor(deep).abstractName, named) << "a new part for each run";
    EXPECT_EQ(HandOff(deep, {"tarnopemtar://game?again"}).outcome, Outcome::Taken);
}

TEST_F(SingleInstanceTest, RefusedLinksAreReportedToTheLaterStart) {
    auto running = Claim(folder);
    ASSERT_TRUE(running);
    // One link for each outcome: a line break inside, one byte over the limit, and a good one
    // last. A refusal does not stop the links after it, yet one refusal is enough to make the
    // whole outcome Refused.
    auto handed = HandOff(folder, {"one\ntwo", std::string(SingleInstance::kMaxLinkBytes + 1, 'x'), "t://kept"});
    EXPECT_EQ(handed.outcome, Outcome::Refused);
    ASSERT_EQ(handed.refusals.size(), 2u);
    EXPECT_NE(handed.refusals[0].find("line break"), std::string::npos) << handed.refusals[0];
    EXPECT_NE(handed.refusals[1].find("longer than 8192 bytes"), std::string::npos);
    EXPECT_EQ(received, (std::vector<std::string>{"t://kept"}));
}

TEST_F(SingleInstanceTest, ASenderThatIgnoresTheRulesIsAnsweredAndCutOff) {
    auto running = Claim(folder);
    ASSERT_TRUE(running);
    // Three times the limit without a line break still gets a single answer, not one for each
    // limit's worth of bytes.
    EXPECT_EQ(Raw(std::string(3 * SingleInstance::kMaxLinkBytes, 'y')), "refused: it is longer than 8192 bytes\n");
    std::string many;
    for (size_t i = 0; i < SingleInstance::kMaxLinksPerConnection + 5; ++i) many += "t://" + std::to_string(i) + "\n";
    const std::string answers = Raw(many + "unended");
    std::string expected;
    for (size_t i = 0; i < SingleInstance::kMaxLinksPerConnection; ++i) expected += "ok\n";
    // 21 lines and an unfinished one are sent: 16 are taken, the 17th draws the refusal, and
    // nothing after it is answered.
    EXPECT_EQ(answers, expected + "refused: more than 16 links at once\n");
    EXPECT_EQ(received.size(), SingleInstance::kMaxLinksPerConnection);
    EXPECT_EQ(Raw("t://last\nunended"), "ok\nrefused: it does not end with a line break\n");
}

TEST_F(SingleInstanceTest, LinesThatAreNotLinksAreRefused) {
    struct Case {
        const char* line;
        bool link;
    };
    // The cases fix the shape of a link: a scheme that starts with a letter and has no spaces, a
    // colon, and something after it. Slashes are not required, as the mailto case shows, and a
    // scheme with nothing behind it is refused.
    const Case cases[] = {
        {"tarnopemtar://game?Tarnowix_DLT_300", true}, {"https://pemtar.example/x", true}, {"a+b-c.d:x", true},
        {"mailto:someone@pemtar.example", true},       {"GET / HTTP/1.1", false},          {"plain words", false},
        {"://game", false},                            {"1tarno://game", false},           {"tarno pemtar://x", false},
        {"tarnopemtar:", false},                       {"/etc/passwd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto why = SingleInstance::RefusalOf(c.line);
        EXPECT_EQ(!why.has_value(), c.link) << why.value_or("");
        if (!c.link) {
            EXPECT_EQ(why.value_or(""), "it is not a link");
        }
    }
    auto running = Claim(folder);
    ASSERT_TRUE(running);
    // A refused line does not end the connection: the link on the next line is still taken, and
    // the answers keep the order of the lines.
    EXPECT_EQ(Raw("HELO\nt://x\n"), "refused: it is not a link\nok\n");
    EXPECT_EQ(received, (std::vector<std::string>{"t://x"}));
}

// Places on the socket are few: a sender that stays without a word is dropped after the limit
// (on the loop's clock), and later starts get through again.
TEST_F(SingleInstanceTest, IdleSendersAreDroppedSoTheyCannotBlockTheHandOff) {
    auto running = Claim(folder);
    ASSERT_TRUE(running);
    std::vector<int> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(Connect());
        loop.RunFrame();  // taken at once: the backlog is short
    }
    auto& clock = static_cast<VirtualClock&>(loop.GetClock());
    // Half a second short of the limit; the later step of one second ends half a second past it.
    clock.Advance(SingleInstance::kIdleSeconds - 0.5);
    loop.RunFrame();
    char byte = 0;
    // With MSG_DONTWAIT, -1 means open with nothing to read, while 0, expected further down, means
    // the other side has closed.
    EXPECT_EQ(::recv(idle[0], &byte, 1, MSG_DONTWAIT), -1) << "still open within the limit";
    clock.Advance(1);
    loop.RunFrame();
    for (int fd : idle) {
        EXPECT_EQ(::recv(fd, &byte, 1, MSG_DONTWAIT), 0) << "closed by the game";
        ::close(fd);
    }
    auto handed = HandOff(folder, {"t://after"});
    EXPECT_EQ(handed.outcome, Outcome::Taken) << handed.error;
    EXPECT_EQ(received, (std::vector<std::string>{"t://after"}));
}

}  // namespace

// A still game does not look at the socket every frame: a new sender waits for the next look
// (a few times a second of the loop's clock), and an open connection is served every frame.
TEST_F(SingleInstanceTest, NewConnectionsAreLookedForEveryPollPeriodAndServedEveryFrame) {
    auto running = Claim(folder, SingleInstance::kPollSeconds);
    ASSERT_TRUE(running);
    auto& clock = static_cast<VirtualClock&>(loop.GetClock());
    loop.RunFrame();  // the first look
    int fd = Connect();
    const std::string first = "t://first\n";
    (void)::send(fd, first.data(), first.size(), MSG_NOSIGNAL);
    // Two halves make exactly one period, so the look is due at the period itself, not only after
    // it. Until then the connection waits in the backlog with its bytes already sent.
    clock.Advance(SingleInstance::kPollSeconds / 2);
    loop.RunFrame();
    EXPECT_TRUE(received.empty()) << "taken before the next look";
    clock.Advance(SingleInstance::kPollSeconds / 2);
    loop.RunFrame();
    EXPECT_EQ(received, (std::vector<std::string>{"t://first"}));
    EXPECT_EQ(Answers(fd), "ok\n");
    const std::string second = "t://second\n";
    (void)::send(fd, second.data(), second.size(), MSG_NOSIGNAL);
    loop.RunFrame();  // no time has passed: the open connection is served all the same
    EXPECT_EQ(received, (std::vector<std::string>{"t://first", "t://second"}));
    EXPECT_EQ(Answers(fd), "ok\n");
    ::close(fd);
}
