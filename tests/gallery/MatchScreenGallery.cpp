// The online match screen in its states, fed by scripted matches on the test server: the versus
// screen for two seats and for teams, the own turn with a bought hint, the team bar, the
// cancelled match and the loss by hearts.
#include "match/PlayerGetReadyController.h"
#include "tests/gallery/Gallery.h"
#include "tests/match/MatchScreenWorld.h"

namespace {

using M = MatchOpCodes;
using P = PlayerID;

NakamaUserData Opponent(const std::string& id, const std::string& name, int level) {
    NakamaUserData user(id, id, name, "cosmetic_avatar_opponent_boy", level);
    user.Frame = "cosmetic_frame_default";
    return user;
}

// The versus screen after the seats are named.
void Versus(MatchScreenRig& rig, const std::string& arena, std::vector<NakamaUserData> opponents) {
    // The match is scripted before the screen opens, an order the other cases here keep too.
    rig.ScriptedMatch();
    rig.Open(opponents);
    WaitGameGetReadyMessage wait;
    // The own player takes seat one here, which is why the opponents below are numbered from two.
    wait.your_player_id = P::Player_One;
    wait.arena_name = arena;
    wait.turn_time_normal_sec = 15;
    rig.FeedRecord(M::OpCode_Server_WaitGameGetReady, wait);
    JoinedPlayerMessage joined;
    joined.players[P::Player_One] = rig.me->userId;
    // Index 0 becomes seat 2, so three opponents fill seats 2 to 4. The cast needs PlayerID values
    // that run on in that order, and the dereference needs a UserID in each opponent.
    for (size_t i = 0; i < opponents.size(); ++i) joined.players[static_cast<PlayerID>(i + 2)] = *opponents[i].UserID;
    rig.FeedRecord(M::OpCode_Server_JoinedPlayer, joined);
    rig.driver.Step(1.3);
}

// A few lines and boxes of a two-seat match, the own seat 1.
void MidGame(MatchScreenRig& rig) {
    // An 8 by 8 board has 8 x 9 horizontal and 9 x 8 vertical lines, 144 in all.
    auto horizontal = MatchScreenRig::Grid(8, 9);
    auto vertical = MatchScreenRig::Grid(9, 8);
    // Feeds one drawn line to the screen and marks the same line in the local grid, so the grids
    // handed to OpenTurn at the end agree with the lines already sent.
    auto line = [&](P seat, bool isHorizontal, int x, int y) {
        SelectLineMessage drawn;
        drawn.player_id = seat;
        drawn.horizontal = isHorizontal;
        drawn.x = x;
        drawn.y = y;
        rig.FeedRecord(M::OpCode_Server_SelectLine, drawn);
        (isHorizontal ? horizontal : vertical)[x][y] = LineData{ToNumber(seat), true};
    };
    // These four lines are the sides of box (2, 2): horizontals at y 2 and 3, verticals at x 2 and
    // 3. Seat one draws the last of them and so closes the box.
    line(P::Player_Two, true, 2, 2);
    line(P::Player_One, true, 2, 3);
    line(P::Player_Two, false, 2, 2);
    line(P::Player_One, false, 3, 2);
    CaptureBoxMessage capture;
    capture.player_id = P::Player_One;
    capture.boxes = BoxDataGrid(8, std::vector<BoxData>(8));
    // The message carries the whole grid, so each box gets its own coordinates and no owner before
    // the captured one is marked.
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) capture.boxes[x][y] = BoxData{P::Player_Unspecified, x, y};
    }
    capture.boxes[2][2].owner_player_id = P::Player_One;
    rig.FeedRecord(M::OpCode_Server_CaptureBox, capture);
    // None of these three closes another box, so the capture above stays the only one and the
    // score of 1 to 0 below holds.
    line(P::Player_Two, true, 5, 6);
    line(P::Player_One, false, 6, 4);
    line(P::Player_Two, true, 0, 0);
    ScoresMessage scores;
    scores.scores = {{P::Player_One, 1}, {P::Player_Two, 0}};
    scores.hint_cost = 10;
    rig.FeedRecord(M::OpCode_Server_ScoreChanged, scores);
    // Comes last, when the grids hold all seven lines.
    rig.OpenTurn(P::Player_One, horizontal, vertical);
}

}  // namespace

PEMTAR_GALLERY_CASE(OnlineMatch_Versus_TwoPlayers) {
    MatchScreenRig rig(driver);
    Versus(rig, "2_8_0", {Opponent("opp", "سارا", 12)});
}

PEMTAR_GALLERY_CASE(OnlineMatch_Versus_Teams) {
    MatchScreenRig rig(driver);
    Versus(rig, "4_8_2", {Opponent("u2", "سارا", 12), Opponent("u3", "مهدی", 31), Opponent("u4", "نگار", 4)});
}

PEMTAR_GALLERY_CASE(OnlineMatch_OwnTurnWithHint) {
    MatchScreenRig rig(driver);
    rig.ScriptedMatch();
    rig.Open();
    rig.Start("2_8_0", P::Player_One, {"opp"});
    MidGame(rig);
    rig.screen->OnHintButtonClicked();
    // The answer is fed after the button press that asks for it. Its line grids are read back from
    // the player's own state once MidGame has run, so they need not be built again by hand.
    PurchaseHintResultMessage result;
    result.is_purchased = true;
    result.horizontal_lines = rig.me->state->HorizontalLines();
    result.vertical_lines = rig.me->state->VerticalLines();
    result.updated_wallet = {{"gems", 90}};
    rig.FeedRecord(M::OpCode_Server_PurchaseHintResult, result);
    driver.Step(1.5);
}

PEMTAR_GALLERY_CASE(OnlineMatch_TeamBar) {
    MatchScreenRig rig(driver);
    rig.ScriptedMatch();
    rig.Open();
    // The own seat is two, while the turn opened below belongs to seat three, so the bar is shown
    // during another player's turn.
    rig.Start("4_8_2", P::Player_Two, {"a", "b", "c"});
    ScoresMessage scores;
    scores.scores = {{P::Player_One, 3}, {P::Player_Two, 4}, {P::Player_Three, 2}, {P::Player_Four, 5}};
    scores.hint_cost = 10;
    rig.FeedRecord(M::OpCode_Server_ScoreChanged, scores);
    rig.OpenTurn(P::Player_Three);
    driver.Step(1.2);
}

PEMTAR_GALLERY_CASE(OnlineMatch_Cancelled) {
    MatchScreenRig rig(driver);
    Versus(rig, "2_8_0", {Opponent("opp", "سارا", 12)});
    // Sent as raw JSON instead of a record. Sender 2 is the seat Versus gave the only opponent,
    // and the match is cancelled before any Start.
    rig.Feed(M::OpCode_Server_MatchCancelled, R"({"event_sender_player_id":2})");
    driver.Step(1.2);
}

PEMTAR_GALLERY_CASE(OnlineMatch_LostByHealth) {
    MatchScreenRig rig(driver);
    rig.ScriptedMatch();
    rig.Open();
    rig.Start("2_8_0", P::Player_One, {"opp"});
    MidGame(rig);
    LooserMessage lost;
    // Naming the own user id makes this the player's loss and not the opponent's.
    lost.looser_user_id = rig.me->userId;
    rig.FeedRecord(M::OpCode_Server_LooserUser, lost);
}
