// Two matches in one run: the first left through the settings dialog, the second played to its
// result. The leave must finish on the facade after the screen that asked for it is gone, or the
// facade still holds the first match and the second is never joined.
#include "tests/match/MatchScreenWorld.h"

#include "match/Panel_MatchResult.h"

namespace {

using P = PlayerID;

struct SecondMatch : MatchScreenWorld {};

TEST_F(SecondMatch, AMatchLeftThroughTheSettingsLetsTheNextOneBePlayedToItsEnd) {
    ScriptedMatch();
    Open();
    Start("2_8_0", P::Player_One, {"opp"});
    LeaveThroughTheSettings();
    ASSERT_FALSE(ScreenIsUp());
    ASSERT_TRUE(driver.Loop().RunUntil([&] { return !nakama->currentMatch; }, 200000))
        << "the facade still holds the match that was left";

    const size_t joins = server.CallsOf("match_join").size();
    ScriptedMatch();
    Open();
    EXPECT_EQ(server.CallsOf("match_join").size(), joins + 1);
    ASSERT_TRUE(nakama->currentMatch);
    EXPECT_EQ(nakama->currentMatch->matchId, matchId);
    Start("2_8_0", P::Player_One, {"opp"});
    Feed(MatchOpCodes::OpCode_Server_FinishGame,
         R"({"event_sender_player_id":1,"ranking":{"0":[")" + me->userId + R"("],"2":["opp"]}})");
    driver.Step(3.5);
    EXPECT_TRUE(ResultIsUp());
}

}  // namespace
