// The peer program of MatchScreenPeer.h: one player's whole client around the real match screen,
// started by a test with the server, the account's session and the match in its environment and
// the line to the test on descriptor 3. Its checks fail its own run; the test reads its exit status.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/match/MatchScreenPlayer.h"

namespace {

constexpr int kLine = 3;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Say(char what) { return ::send(kLine, &what, 1, MSG_NOSIGNAL) == 1; }

// The next word of the test: true for a frame, false once it has closed its end.
bool NextFrame() {
    char tick = 0;
    return ::recv(kLine, &tick, 1, 0) == 1 && tick == 't';
}

TEST(MatchScreenPeer, PlaysItsSeatThroughTheScreen) {
    const std::string matchId = Variable("PEMTAR_PEER_MATCH");
    if (matchId.empty()) GTEST_SKIP() << "started by a test only (MatchScreenPeer.h)";
    ConsoleCapture console;
    {
        SceneDriver driver(SceneDriver::Options{false});
        MatchScreenPlayer player(driver);
        const auto arenas = DefaultArenaMap();
        auto session = NakamaSession::Restore(Variable("PEMTAR_PEER_TOKEN"), Variable("PEMTAR_PEER_REFRESH_TOKEN"));
        ASSERT_TRUE(session.ok());
        player.Hold(ConnectMatchSocket(driver.Loop(), static_cast<uint16_t>(std::stoi(Variable("PEMTAR_PEER_PORT"))),
                                       Variable("PEMTAR_PEER_USER"), Variable("PEMTAR_PEER_USERNAME"), session.value,
                                       arenas),
                    arenas, Variable("PEMTAR_PEER_DISPLAY_NAME"));
        player.OpenScreen(matchId);
        ASSERT_TRUE(Say('R'));

        while (NextFrame()) {
            driver.Frames(1);
            player.PlayOnBoard();
            if (!Say(player.ReadResult() ? 'd' : 'p')) break;
        }
        auto* result = player.ReadResult();
        EXPECT_TRUE(result) << "the result screen did not open";
        const std::string outcome = result ? std::to_string(static_cast<int>(result->gameFinishState)) : "none";
        const std::string report = "outcome " + outcome + "\nmoves " +
                                   std::to_string(player.movesPicked) + "\n" + player.shownBoard;
        EXPECT_EQ(::send(kLine, report.data(), report.size(), MSG_NOSIGNAL), static_cast<ssize_t>(report.size()));
        ::close(kLine);
        driver.Coordinator().CloseAllPanels();
        driver.Frames(2);
    }
    if (::testing::Test::HasFailure()) {
        // What the client logged last, to read a failure by.
        const auto& lines = console.Lines();
        for (size_t i = lines.size() > 80 ? lines.size() - 80 : 0; i < lines.size(); ++i) {
            std::fprintf(stderr, "  peer | %s\n", lines[i].text.c_str());
        }
    }
}

}  // namespace
