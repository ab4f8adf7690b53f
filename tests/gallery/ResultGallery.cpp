// The result screen after a two-seat win, a four-seat team loss, a draw and a level-up.
#include "tests/gallery/Gallery.h"
#include "tests/match/result/MatchResultWorld.h"

namespace {
using namespace result_fixture;
using R = PlayerRank;
}  // namespace

PEMTAR_GALLERY_CASE(Panel_MatchResult_TwoSeatWin) {
    OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Winner, TwoSeats(),
               {{R::Rank1, {"self-id"}}, {R::Looser, {"sara"}}}, R::Rank1);
    driver.Step(5);
}

PEMTAR_GALLERY_CASE(Panel_MatchResult_TeamLoss) {
    OpenResult(driver, Arena("4_8_2", 4), GameFinishState::Looser, FourSeats(),
               {{R::Rank1, {"arash", "kian"}}, {R::Looser, {"self-id", "neda"}}}, R::Looser);
    driver.Step(5);
}

PEMTAR_GALLERY_CASE(Panel_MatchResult_Draw) {
    OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Tie, TwoSeats(), {{R::Rank1, {"self-id", "sara"}}},
               R::Rank1);
    driver.Step(5);
}

PEMTAR_GALLERY_CASE(Panel_MatchResult_LevelUp) {
    OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Winner, TwoSeats(),
               {{R::Rank1, {"self-id"}}, {R::Looser, {"sara"}}}, R::Rank1, 7, 6);
    driver.Step(1.2);
}
