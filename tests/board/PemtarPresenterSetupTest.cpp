// Laying the board out: dots, line targets, the seats' anchored line pictures and badges.
#include <gtest/gtest.h>

#include <set>

#include "board/DotPresenter.h"
#include "engine/world/BoxCollider2D.h"
#include "support/BoardViewWorld.h"

namespace {

// Builds boards in a test world and compares what stands in the scene afterwards with positions,
// keys and pictures worked out by hand. Each test makes its own BoardViewWorld, changes the
// configuration, skins or seats first, calls Build, and then reads the presenter's containers.
// Targets picks out the line presenters that carry a box collider, and the two tests on line
// geometry share it.
std::vector<LinePresenter*> Targets(const BoardViewWorld& world) {
    std::vector<LinePresenter*> targets;
    for (auto* line : world.All<LinePresenter>()) {
        if (line->GetComponent<BoxCollider2D>()) targets.push_back(line);
    }
    return targets;
}

TEST(PemtarPresenterSetupTest, ANineByNineBoardHasItsDotsAndLineTargetsWhereTheyBelong) {
    BoardViewWorld world;
    auto& board = world.Build(2);
    EXPECT_EQ(world.All<DotPresenter>().size(), 81u);
    EXPECT_EQ(board.dotPresenterDictionary.size(), 81u);
    const auto targets = Targets(world);
    int horizontal = 0, vertical = 0;
    for (auto* t : targets) (t->lineModel.horizontal ? horizontal : vertical)++;
    // Nine dots in a row leave eight gaps, so nine rows give 9 * 8 = 72 horizontal targets, and
    // the columns give as many vertical ones.
    EXPECT_EQ(horizontal, 72);
    EXPECT_EQ(vertical, 72);

    // Dot (8, 8) of a board whose dot (0, 0) is at (-4, -4), one unit apart.
    EXPECT_EQ(board.dotsTransforms[8][8]->Position(), Vector3(4, 4, 0));
    EXPECT_FLOAT_EQ(board.lineRendererRadius, 1);
    EXPECT_EQ(board.dotPresenterDictionary.at({3, 5})->dotModel->x, 3);
    EXPECT_EQ(board.dotPresenterDictionary.at({3, 5})->dotModel->y, 5);
    for (auto* t : targets) {
        const auto& m = t->lineModel;
        // Only the two lines that start at dot (2, 3) are measured. Its position is (-2, -1), so
        // the horizontal line to (3, 3) has its middle at (-1.5, -1) and the vertical line to (2,
        // 4) at (-2, -0.5).
        if (!(m.x == 2 && m.y == 3)) continue;
        const Vector3 a = board.dotsTransforms[2][3]->Position();
        const Vector3 b = m.horizontal ? board.dotsTransforms[3][3]->Position() : board.dotsTransforms[2][4]->Position();
        SCOPED_TRACE(m.horizontal ? "horizontal (2, 3)" : "vertical (2, 3)");
        EXPECT_EQ(t->GetGameObject().Position(), (a + b) * 0.5f) << "midway between its dots";
        EXPECT_FLOAT_EQ(t->GetGameObject().LocalScale().x, 1) << "as long as the dot distance";
        EXPECT_FLOAT_EQ(t->GetGameObject().LocalScale().y, 0.5f);
        // Both directions share one shape, and the vertical one is turned by 90 degrees. That is
        // why the x scale is the length for either direction.
        EXPECT_FLOAT_EQ(t->GetGameObject().EulerAngles().z, m.horizontal ? 0 : 90);
        // The collider answers along the line, not beside it.
        auto* collider = t->GetComponent<BoxCollider2D>();
        // The point at 0.8 lies 0.3 units past the middle. A box one local unit wide reaches 0.5
        // along the line but only 0.25 across it, so a vertical target that ignored its rotation
        // would miss the point.
        const Vector3 along = Vector3::Lerp(a, b, 0.8f);
        EXPECT_TRUE(collider->OverlapPoint({along.x, along.y}));
    }
}

TEST(PemtarPresenterSetupTest, AColliderOffsetShortensTheLineTargets) {
    BoardViewWorld world;
    world.Configure = [](PemtarPresenter& board) { board.lineColliderDistanceOffset = 0.2f; };
    world.Build(2);
    // The offset comes off the whole length once: 1 - 0.2 = 0.8. Taken off at each end it would
    // give 0.6.
    for (auto* t : Targets(world)) ASSERT_NEAR(t->GetGameObject().LocalScale().x, 0.8f, 1e-5f);
}

TEST(PemtarPresenterSetupTest, EachSeatOfTheGameGetsItsAnchoredPicturesAndBadge) {
    struct Case {
        const char* name;
        int players;
        // Key prefixes, not only seats: Gray is expected whatever the number of players. Two
        // players give 3 * 4 = 12 keys, four give 5 * 4 = 20.
        std::set<std::string> seats;
    };
    const Case cases[] = {
        {"two seats", 2, {"Gray", "Player_One", "Player_Two"}},
        {"four seats", 4, {"Gray", "Player_One", "Player_Two", "Player_Three", "Player_Four"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardViewWorld world;
        auto& board = world.Build(c.players);
        std::set<std::string> expected;
        for (const auto& seat : c.seats) {
            for (const char* end : {"_H_Left", "_H_Right", "_V_Top", "_V_Bottom"}) expected.insert(seat + end);
        }
        std::set<std::string> actual;
        for (const auto& [key, sprite] : board.createdSpriteLinesDictionary) {
            actual.insert(key);
            EXPECT_NE(sprite, nullptr) << key;
        }
        // The sets are compared whole, so a leftover key, such as one for Player_Three in a game
        // of two, fails just as a missing one does.
        EXPECT_EQ(actual, expected);
        // The list is read at four slots for either game. With two players, slots 0 and 1 must
        // hold a badge and slots 2 and 3 must be null.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(board.badgeSpriteList[static_cast<size_t>(i)] != nullptr, i < c.players) << "badge " << i;
        }
        // Anchors as fractions of the picture: growth starts at the left, right, top or bottom end.
        EXPECT_EQ(board.createdSpriteLinesDictionary["Player_One_H_Left"]->NormalizedPivot(), Vector2(0, 0.4f));
        EXPECT_EQ(board.createdSpriteLinesDictionary["Player_Two_H_Right"]->NormalizedPivot(), Vector2(1, 0.5f));
        // An anchor may lie outside the picture: 1.04 is 4% of the height above the top edge, and
        // -0.05 in the next check is 5% below the bottom edge.
        EXPECT_EQ(board.createdSpriteLinesDictionary["Gray_V_Top"]->NormalizedPivot(), Vector2(0.5f, 1.04f));
        EXPECT_EQ(board.createdSpriteLinesDictionary["Gray_V_Bottom"]->NormalizedPivot(), Vector2(0.5f, -0.05f));
        // Each seat draws with the picture of its own colour.
        EXPECT_EQ(board.hLineSpriteList[1]->Name(), world.catalogue->LoadSprite("Cosmetics/Line_Default_Horizontal_Blue")->Name());
    }
}

TEST(PemtarPresenterSetupTest, TheBoardAndDotsWearTheOwnSeatsSkin) {
    BoardViewWorld world;
    world.folder.AddSprite("Skins/Night_Board");
    world.folder.AddSprite("Skins/Night_Dot");
    world.folder.AddData("cosmetic_board_night",
                         R"({"fullNameEn": "Night", "boardSprite": "Skins/Night_Board", "dotSprite": "Skins/Night_Dot"})");
    // The data is copied, extended and swapped in as a new object, so whoever still holds the
    // earlier one sees its list unchanged.
    auto data = std::make_shared<CosmeticDataScriptableObject>(*world.loader->cosmeticData);
    data->boardCosmeticNameList.push_back("cosmetic_board_night");
    world.loader->cosmeticData = data;
    auto seats = BoardViewWorld::Seats(2);
    // Only seat two is given the night skin, and Build gets seat two as the own seat. A board that
    // took its skin from the first seat would fail here.
    seats[PlayerID::Player_Two].nakamaUserData.Board = "cosmetic_board_night";
    auto& board = world.Build(2, PlayerID::Player_Two, seats);
    EXPECT_EQ(board.boardSpriteRenderer->sprite, world.catalogue->LoadSprite("Skins/Night_Board"));
    EXPECT_EQ(board.dotPresenterDictionary.at({0, 0})->spriteRenderer->sprite, world.catalogue->LoadSprite("Skins/Night_Dot"));
    EXPECT_EQ(board.SelfPlayerID, PlayerID::Player_Two);
}

}  // namespace
