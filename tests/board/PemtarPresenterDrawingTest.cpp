// Drawing the game on the board: played lines, captures, hint lines, and what a server may send
// that lies off the board.
#include <gtest/gtest.h>

#include "board/BadgePresenter.h"
#include "board/BoxPresenter.h"
#include "board/DotPresenter.h"
#include "engine/world/BoxCollider2D.h"
#include "support/BoardViewWorld.h"

namespace {

// Calls the board's On... methods directly, as a game would, and reads back the line views, dots,
// fills, badges and hint lines they leave in the scene. Each test builds its board through
// Board(), which also runs one frame, and then steps virtual time to chosen moments inside or just
// past an animation. The expected values therefore depend on the animation lengths: 0.2 s for a
// line to grow, about 0.81 s from the start of a box's redraw to its fill.
constexpr PlayerID kRed = PlayerID::Player_One;
constexpr PlayerID kBlue = PlayerID::Player_Two;

LineModel H(int x, int y) { return {true, x, y}; }
LineModel V(int x, int y) { return {false, x, y}; }

class DrawingTest : public ::testing::Test {
protected:
    // Comes before Picture and Along, which both read world.board. Anything set through
    // world.Configure has to be in place before this call.
    PemtarPresenter& Board(int players = 2) {
        auto& board = world.Build(players);
        world.Frame();
        return board;
    }
    // Drawn line views (the touch targets have no picture).
    std::vector<LinePresenter*> Views() const {
        std::vector<LinePresenter*> views;
        for (auto* line : world.All<LinePresenter>()) {
            if (line->spriteRenderer) views.push_back(line);
        }
        return views;
    }
    // The key joins the seat (or Gray), the direction and the end the line grows from:
    // "Player_One_H_Left" is a horizontal line of seat 1 growing from its left dot. Tests compare
    // the pointer, so an equal-looking copy of the sprite would not match.
    const Sprite* Picture(const char* key) { return world.board->createdSpriteLinesDictionary[key].get(); }
    // Scale in the line's own direction: x for a horizontal line, y for a vertical one, from 0
    // (nothing shown) to 1 (full length). A line without a view gives -1, so it cannot be mistaken
    // for one that is waiting at 0.
    float Along(const LineModel& line) {
        auto* view = world.board->LineView(line.horizontal, line.x, line.y);
        return view ? view->GetGameObject().LocalScale()[line.horizontal ? 0 : 1] : -1;
    }

    BoardViewWorld world;
};

TEST_F(DrawingTest, APlayedLineGrowsFromItsDotShinesAndTurnsGrayAtTheSeatsNextLine) {
    auto& board = Board();
    board.OnSelectLine(kRed, H(0, 0));
    auto* first = board.LineView(true, 0, 0);
    ASSERT_NE(first, nullptr);
    // The view stands on the dot and not at the line's middle, so scaling it up makes it grow away
    // from that dot.
    EXPECT_EQ(first->GetGameObject().Position(), board.dotsTransforms[0][0]->Position());
    EXPECT_EQ(first->spriteRenderer->sprite.get(), Picture("Player_One_H_Left"));
    EXPECT_EQ(Along(H(0, 0)), 0) << "grows from nothing";
    // Half of the 0.2 s growth. The next step brings the time to 0.25 s, safely past its end.
    world.Step(0.1);
    EXPECT_GT(Along(H(0, 0)), 0.5f) << "an ease-out is past half way at half time";
    world.Step(0.15);
    EXPECT_FLOAT_EQ(Along(H(0, 0)), 1);
    EXPECT_EQ(first->spriteRenderer->sharedMaterial, first->shineMaterial) << "the newest line shines";

    // Two separate changes are told apart here: the next line of any seat takes the shine away,
    // while the gray picture waits for the same seat's next line.
    board.OnSelectLine(kBlue, V(3, 3));
    EXPECT_EQ(first->spriteRenderer->sharedMaterial, first->defaultMaterial) << "still red, no longer the newest";
    EXPECT_EQ(first->spriteRenderer->sprite.get(), Picture("Player_One_H_Left"));
    board.OnSelectLine(kRed, H(5, 5));
    EXPECT_EQ(first->spriteRenderer->sprite.get(), Picture("Gray_H_Left")) << "the seat's older line is gray";
    // H(0, 0) joins dots (0, 0) and (1, 0), so it is Right for the first and Left for the second.
    // V(3, 3) joins (3, 3) and (3, 4), Up for the lower dot and Down for the upper one.
    EXPECT_EQ(board.dotPresenterDictionary.at({0, 0})->Connections(), DotPresenter::Right);
    EXPECT_EQ(board.dotPresenterDictionary.at({1, 0})->Connections(), DotPresenter::Left);
    EXPECT_EQ(board.dotPresenterDictionary.at({3, 3})->Connections(), DotPresenter::Up);
    EXPECT_EQ(board.dotPresenterDictionary.at({3, 4})->Connections(), DotPresenter::Down);
}

TEST_F(DrawingTest, ALineFromTheFarEndStandsOnTheFarDotAtAnyDotSpacing) {
    // Set before Board(), since the dots get their places when the board is built.
    world.Configure = [](PemtarPresenter& board) { board.dotCellSize = 1.25f; };
    auto& board = Board();
    // Read when a line is drawn, so it has to be cleared before the two calls below.
    board.bottomLeft = false;
    board.OnSelectLine(kRed, H(2, 1));
    board.OnSelectLine(kBlue, V(4, 4));
    auto* horizontal = board.LineView(true, 2, 1);
    auto* vertical = board.LineView(false, 4, 4);
    EXPECT_EQ(horizontal->spriteRenderer->sprite.get(), Picture("Player_One_H_Right"));
    EXPECT_EQ(vertical->spriteRenderer->sprite.get(), Picture("Player_Two_V_Top"));
    // H(2, 1) is named by its left dot (2, 1), so its far end is (3, 1). V(4, 4) is named by its
    // lower dot, so its far end is (4, 5).
    EXPECT_EQ(horizontal->GetGameObject().Position(), board.dotsTransforms[3][1]->Position());
    EXPECT_EQ(vertical->GetGameObject().Position(), board.dotsTransforms[4][5]->Position());
}

TEST_F(DrawingTest, AnInnerDotLosesItsTouchTargetWithItsFourthLineAndALineDrawnTwiceCountsOnce) {
    auto& board = Board();
    auto* dot = board.dotPresenterDictionary.at({1, 1});
    // Left, right and lower line of dot (1, 1); the upper one, V(1, 1), is held back as the
    // fourth.
    for (const auto& line : {H(0, 1), H(1, 1), V(1, 0)}) board.OnSelectLine(kRed, line);
    board.OnSelectLine(kRed, H(1, 1));  // the same line again
    // Lets the view replaced by the repeated line leave the scene before the views are counted.
    world.Frame();
    EXPECT_EQ(dot->LineConnected(), 3);
    EXPECT_TRUE(dot->bordCollider2D->IsEnabled());
    size_t views = Views().size();
    EXPECT_EQ(views, 3u) << "a line drawn again leaves one view";
    board.OnSelectLine(kBlue, V(1, 1));
    EXPECT_EQ(dot->LineConnected(), 4);
    EXPECT_FALSE(dot->bordCollider2D->IsEnabled());
    // A corner dot can have two lines at most. It keeps its touch target with both drawn, so the
    // target goes at a count of four and not when the dot has no free side.
    auto* corner = board.dotPresenterDictionary.at({0, 0});
    board.OnSelectLine(kBlue, H(0, 0));
    board.OnSelectLine(kBlue, V(0, 0));
    EXPECT_EQ(corner->LineConnected(), 2);
    EXPECT_TRUE(corner->bordCollider2D->IsEnabled());
}

TEST_F(DrawingTest, WhatLiesOffTheBoardIsRefusedWithALogLine) {
    auto& board = Board();
    struct Case {
        const char* name;
        std::function<void()> call;
        const char* log;
    };
    // Dots run from 0 to 8, so horizontal lines have x 0 to 7, vertical lines y 0 to 7, and boxes
    // 0 to 7 both ways. H(8, 0) starts on a real dot but would end on column 9, which is why
    // checking the first dot alone is not enough.
    const Case cases[] = {
        {"a horizontal line past the last column", [&] { board.OnSelectLine(kRed, H(8, 0)); }, "off the board"},
        {"a vertical line past the top row", [&] { board.OnSelectLine(kRed, V(0, 8)); }, "off the board"},
        {"a negative line", [&] { board.OnSelectLine(kRed, H(-1, 2)); }, "off the board"},
        {"seat 0", [&] { board.OnSelectLine(PlayerID::Player_Unspecified, H(0, 0)); }, "refused seat 0"},
        {"seat 5", [&] { board.OnSelectLine(static_cast<PlayerID>(5), H(0, 0)); }, "refused seat 5"},
        {"a box past the corner", [&] { board.OnCaptureBox(kRed, {{8, 8}}); }, "off the board"},
        {"a box at once, negative", [&] { board.OnCaptureBoxInstantly(kRed, {{-1, 0}}); }, "off the board"},
        {"a hint off the board", [&] { board.OnShowHint(kRed, V(9, 0)); }, "off the board"},
        {"a capture by seat 7", [&] { board.OnCaptureBox(static_cast<PlayerID>(7), {{0, 0}}); }, "refused seat 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.console.Clear();
        c.call();
        // Long enough for a box fill (0.81 s) or a hint's tracer (under 1.2 s) to finish, so a
        // refused call that still started something would show up in the checks below.
        world.Step(2);
        EXPECT_TRUE(world.console.Contains(c.log));
        EXPECT_TRUE(Views().empty());
        EXPECT_TRUE(world.All<BoxPresenter>().empty());
    }
}

TEST_F(DrawingTest, AVerticalLineClosingTwoBoxesRedrawsEachBoxsLoopThenFillsItTheSecondAfterTheFirst) {
    world.EnableSounds();
    auto& board = Board();
    // Boxes (3, 2) and (4, 2): everything but their shared side, blue.
    for (const auto& line : {H(3, 2), H(3, 3), V(3, 2), H(4, 2), H(4, 3), V(5, 2)}) board.OnSelectLine(kBlue, line);
    // The shared side comes last and in the other colour: it closes both boxes at once, and the
    // blue sides have to turn red in the redraw.
    board.OnSelectLine(kRed, V(4, 2));
    // Past the 0.2 s growth, so the line stands at full length when the capture begins.
    world.Step(0.3);
    // Later steps are worked out as start plus the target time minus the present time, so frame
    // rounding does not add up over the test.
    const double start = world.loop.Time();
    board.OnCaptureBox(kRed, {{3, 2}, {4, 2}});

    // Box (3, 2): right side from the top, bottom from the right, left from the bottom, top from the left.
    const struct {
        LineModel line;
        const char* picture;
    } firstLoop[] = {{V(4, 2), "Player_One_V_Top"},
                     {H(3, 2), "Player_One_H_Right"},
                     {V(3, 2), "Player_One_V_Bottom"},
                     {H(3, 3), "Player_One_H_Left"}};
    for (size_t side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        // The middle of each side's 0.2 s: 0.1, 0.3, 0.5 and 0.7 s after the capture.
        world.Step(start + 0.2 * static_cast<double>(side) + 0.1 - world.loop.Time());
        const auto& s = firstLoop[side];
        EXPECT_EQ(board.LineView(s.line.horizontal, s.line.x, s.line.y)->spriteRenderer->sprite.get(),
                  Picture(s.picture));
        EXPECT_GT(Along(s.line), 0) << "this side is growing";
        EXPECT_LT(Along(s.line), 1);
        // The next side reads 0 and not 1: its old full-length view has already given way to a new
        // one that has not begun to grow.
        if (side < 3) {
            EXPECT_EQ(Along(firstLoop[side + 1].line), 0) << "the next waits its turn";
        }
    }
    // 0.79 s and 0.84 s lie on either side of the fill at 0.81 s.
    world.Step(start + 0.79 - world.loop.Time());
    EXPECT_TRUE(world.All<BoxPresenter>().empty());
    world.Step(start + 0.84 - world.loop.Time());
    ASSERT_EQ(world.All<BoxPresenter>().size(), 1u) << "the fill comes 0.81 s after the redraw began";
    EXPECT_EQ(world.Played("MATCH-CAPTURE-BOX"), 1);
    EXPECT_EQ(world.All<BadgePresenter>().size(), 1u) << "with its badge";
    // Nine dots one unit apart around the origin put dot (3, 2) at (3 - 4, 2 - 4) = (-1, -2); half
    // a cell more each way gives the centre.
    EXPECT_EQ(world.All<BoxPresenter>()[0]->GetGameObject().Position(), Vector3(-0.5f, -1.5f, 0)) << "box (3, 2)'s centre";
    EXPECT_EQ(world.All<BoxPresenter>()[0]->spriteRenderer->sprite, board.boxSpriteList[0]);

    // Box (4, 2) starts with the shared side too: left from the bottom, top, right, bottom.
    world.Step(start + 0.91 - world.loop.Time());
    // The shared side was drawn from the top for the first box and is drawn again from the bottom
    // for the second. 0.91 s is 0.1 s into that second loop.
    EXPECT_EQ(board.LineView(false, 4, 2)->spriteRenderer->sprite.get(), Picture("Player_One_V_Bottom"));
    EXPECT_GT(Along(V(4, 2)), 0);
    EXPECT_EQ(Along(H(4, 3)), 0);
    // The second fill is due at 2 * 0.81 = 1.62 s, between this step and the next.
    world.Step(start + 1.60 - world.loop.Time());
    EXPECT_EQ(world.All<BoxPresenter>().size(), 1u);
    world.Step(start + 1.65 - world.loop.Time());
    EXPECT_EQ(world.All<BoxPresenter>().size(), 2u);
    EXPECT_EQ(world.Played("MATCH-CAPTURE-BOX"), 2);
    world.Step(1);
    // Every side stands in red once, the replaced views gone after their fade.
    EXPECT_EQ(Views().size(), 7u);
    for (auto* view : Views()) EXPECT_EQ(view->spriteRenderer->sharedMaterial, view->defaultMaterial);
    EXPECT_TRUE(world.console.Contains("DrawBoxLines"));
    EXPECT_TRUE(world.console.Contains("DrawBadge"));
}

TEST_F(DrawingTest, ARejoinedBoardShowsEveryFillAndBadgeInOneFrame) {
    auto& board = Board();
    for (const auto& line : {H(0, 0), H(0, 1), V(0, 0), V(1, 0), H(1, 0), H(1, 1), V(2, 0)}) board.OnSelectLine(kBlue, line);
    // No time is stepped before the checks that follow, so the fills, badges and full-length sides
    // have to exist when this call returns.
    board.OnCaptureBoxInstantly(kBlue, {{0, 0}, {1, 0}});
    EXPECT_EQ(world.All<BoxPresenter>().size(), 2u);
    EXPECT_EQ(world.All<BadgePresenter>().size(), 2u);
    EXPECT_FLOAT_EQ(Along(H(1, 1)), 1) << "the redrawn sides stand at full size";
    // Time for the replaced views to go, which leaves one for each of the seven lines, and for the
    // badges to finish their pop.
    world.Step(0.6);
    EXPECT_EQ(Views().size(), 7u);
    // The default badge sits under the lines; the badges pop and settle at 1.2.
    for (auto* badge : world.All<BadgePresenter>()) {
        EXPECT_EQ(badge->spriteRenderer->sortingOrder, PemtarPresenter::DefaultBadgeSortingOrder);
        EXPECT_NEAR(badge->GetGameObject().LocalScale().x, 1.2f, 1e-4f);
    }
}

TEST_F(DrawingTest, AHintLineAppearsWhenItsTracerArrivesAndGoesWithTheNextLine) {
    world.camera->orthographicSize = 9;
    world.camera->GetGameObject().SetPosition({0, 0, -10});
    world.EnableSounds();
    auto& board = Board();
    board.OnShowHint(kRed, H(2, 2));
    EXPECT_EQ(world.Played("BOMB-SEND"), 1);
    world.Step(0.5);
    // The line comes 0.5 s into the flight, before there is a hint line to clear. The hint must
    // still appear, and it does by 1.2 s.
    board.OnSelectLine(kBlue, V(6, 6));  // played while the tracer flies: clears nothing
    EXPECT_TRUE(board.instaciatedHintLineList.empty());
    world.Step(0.7);
    ASSERT_EQ(board.instaciatedHintLineList.size(), 1u) << "shown on the tracer's arrival";
    GameObject* hint = board.instaciatedHintLineList[0].Get();
    ASSERT_NE(hint, nullptr);
    // A hint line is centred on its line, unlike a played one: halfway between dots (2, 2) at (-2,
    // -2) and (3, 2) at (-1, -2).
    EXPECT_NEAR(hint->Position().x, -1.5f, 1e-4f);
    EXPECT_NEAR(hint->Position().y, -2, 1e-4f);
    // The sprite and its colour belong to the child, the pulse to the parent, so scale and colour
    // are read from different objects.
    auto* picture = hint->GetChild(0)->GetComponent<SpriteRenderer>();
    EXPECT_EQ(picture->sprite, board.hLineSpriteList[0]);
    EXPECT_TRUE(board.hintGlowParticlleSystem->IsPlaying());
    world.Step(0.3);
    EXPECT_GT(hint->LocalScale().y, 1.05f) << "pulsing across the line";
    EXPECT_FLOAT_EQ(hint->LocalScale().x, 1);
    EXPECT_GT(picture->color.a, 0.5f) << "flashing";

    board.OnSelectLine(kBlue, V(7, 7));
    EXPECT_TRUE(board.instaciatedHintLineList.empty());
    EXPECT_FALSE(board.hintGlowParticlleSystem->IsEmitting());
    // The list is emptied at once, but the object is looked up in the scene only after a frame has
    // run.
    world.Frame();
    EXPECT_TRUE(world.scene.Find("PemtarPresenter(Clone)")->FindDescendant("HintLine(Clone)") == nullptr);
}

TEST_F(DrawingTest, OnlyTheSecondOfTwoQuickHintsIsDrawn) {
    auto& board = Board();
    board.OnShowHint(kRed, H(1, 1));
    // The first tracer is still flying, so the second call has to cancel its arrival. The 2 s that
    // follow would be enough for both to land.
    world.Step(0.4);
    board.OnShowHint(kRed, V(5, 5));
    world.Step(2);
    ASSERT_EQ(board.instaciatedHintLineList.size(), 1u);
    // The middle of V(5, 5): x = 5 - 4 = 1 and y = 5.5 - 4 = 1.5.
    EXPECT_NEAR(board.instaciatedHintLineList[0].Get()->Position().x, 1, 1e-4f);
    EXPECT_NEAR(board.instaciatedHintLineList[0].Get()->Position().y, 1.5f, 1e-4f);
}

}  // namespace
