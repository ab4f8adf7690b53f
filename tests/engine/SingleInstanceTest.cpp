#include "engine/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "engine/Application.h"

namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    SingleInstanceTest() {
        // Socket paths are short on this system: a folder of its own right under /tmp.
        folder = std::filesystem::path("/tmp") / ("pemtar-si-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~SingleInstanceTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path Socket() const { return folder / "links.sock"; }
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame();
    }

    std::filesystem::path folder;
    MainLoop loop{std::make_unique<VirtualClock>()};
    std::vector<std::string> received;
    EventSubscription listening =
        Application::Shared().deepLinkActivated.Subscribe([this](const std::string& link) { received.push_back(link); });
};

TEST_F(SingleInstanceTest, ALaterStartHandsItsLinksToTheRunningGame) {
    EXPECT_FALSE(SingleInstance::HandOff(Socket(), {"tarnopemtar://game?Tarnowix_DLT_300"})) << "nobody listens yet";
    auto running = SingleInstance::Listen(loop, Socket());
    ASSERT_TRUE(running);
    EXPECT_EQ(std::filesystem::status(Socket()).permissions() & std::filesystem::perms::others_all,
              std::filesystem::perms::none);

    ASSERT_TRUE(SingleInstance::HandOff(Socket(), {"tarnopemtar://game?Tarnowix_DLT_300?tx=1",
                                                   "tarnopemtar://game?Tarnowix_DLT_333"}));
    RunFrames(3);
    EXPECT_EQ(received, (std::vector<std::string>{"tarnopemtar://game?Tarnowix_DLT_300?tx=1",
                                                  "tarnopemtar://game?Tarnowix_DLT_333"}));
    running.reset();
    EXPECT_FALSE(std::filesystem::exists(Socket()));
}

TEST_F(SingleInstanceTest, OnlyOneGameListensAndAStaleSocketIsReplaced) {
    {
        std::ofstream stale(Socket());  // what a game that crashed could leave behind
    }
    auto first = SingleInstance::Listen(loop, Socket());
    ASSERT_TRUE(first);
    std::string error;
    EXPECT_FALSE(SingleInstance::Listen(loop, Socket(), &error));
    EXPECT_NE(error.find("another game"), std::string::npos) << error;
}

TEST_F(SingleInstanceTest, LinksThatCouldSplitOrFloodAreDropped) {
    auto running = SingleInstance::Listen(loop, Socket());
    ASSERT_TRUE(running);
    ASSERT_TRUE(SingleInstance::HandOff(Socket(), {"one\ntwo", std::string(SingleInstance::kMaxLinkBytes + 1, 'x'),
                                                   "kept"}));
    // A sender that ignores the rules: one endless line, then many links on one connection.
    auto raw = [&](const std::string& bytes) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, Socket().c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        RunFrames(3);
        ::close(fd);
    };
    raw(std::string(3 * SingleInstance::kMaxLinkBytes, 'y'));
    std::string many;
    for (size_t i = 0; i < SingleInstance::kMaxLinksPerConnection + 5; ++i) many += "link" + std::to_string(i) + "\n";
    raw(many);
    RunFrames(3);
    ASSERT_GE(received.size(), 1u);
    EXPECT_EQ(received[0], "kept");
    EXPECT_EQ(received.size(), 1 + SingleInstance::kMaxLinksPerConnection);
}

}  // namespace
