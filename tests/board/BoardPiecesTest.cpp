// The dot, line and badge views on their own: the wiggle, the shine, the fade, the dot's touch
// target.
#include <gtest/gtest.h>

#include <cmath>

#include "board/BadgePresenter.h"
#include "board/DotPresenter.h"
#include "board/LinePresenter.h"
#include "support/BoardViewWorld.h"

namespace {

class BoardPiecesTest : public ::testing::Test {
protected:
    // A fixed frame rate makes the steps below land at predictable times.
    BoardPiecesTest() { world.loop.SetTargetFrameRate(BoardViewWorld::kFramesPerSecond); }

    // Puts a line on the board with its sprite's pivot at the left end, so turning about the
    // centre has to move the object as well.
    LinePresenter& Line(const Vector3& at = {2, 1, 0}) {
        GameObject* object = world.catalogue->Instantiate(BoardTemplateKeys::Line);
        object->SetPosition(at);
        auto& line = *object->GetComponent<LinePresenter>();
        // Anchored at its left end, as drawn lines are.
        line.spriteRenderer->sprite =
            PemtarPresenter::CreateSpriteWithPivot(world.catalogue->LoadSprite("Cosmetics/Line_Default_Horizontal_Red"), 0, 0.4f);
        return line;
    }
    static float ZAngle(const LinePresenter& line) {
        // Euler angles come back as 0 to 360, so a swing of -20 degrees reads as 340; this gives
        // it its sign again.
        float z = line.GetGameObject().EulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    BoardViewWorld world;
};

TEST_F(BoardPiecesTest, TheDecayingSineSwingsThreeTimesAndComesToRest) {
    struct Case {
        const char* name;
        double t;
        double degrees;
    };
    // The expected values follow 20 * e^-t * sin(6 * pi * t), three full swings in a second. At
    // 1/12 the sine is 1 and e^-t is 0.920, hence 18.40; at 1/4 the sine is -1, hence about
    // -15.58. At one second the sine itself is zero, so the line stops without a jump.
    const Case cases[] = {
        {"a twelfth of a second: the first peak", 1.0 / 12, 18.40},
        {"half a second: back through zero", 0.5, 0},
        {"a quarter: the second swing, the other way", 0.25, -20 * std::exp(-0.25)},
        {"one second: at rest", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(LinePresenter::DecayingSine(c.t, 1, 3, 20), c.degrees, 0.01);
    }
}

TEST_F(BoardPiecesTest, APressWigglesTheLineAboutItsCentreOnceAndItSettlesWhereItWas) {
    world.EnableSounds();
    auto& line = Line();
    world.Frame();
    const Vector3 rest = line.GetGameObject().Position();
    line.OnPressSelectedLine();
    world.Frame();  // the wiggle starts playing
    // The wiggle began with the frame just run, so its start is one frame length before the
    // current time. The step then covers what is left up to the first peak.
    const double started = world.loop.Time() - world.loop.DeltaTime();
    world.Step(1.0 / 12 - (world.loop.Time() - started));
    EXPECT_NEAR(ZAngle(line), LinePresenter::DecayingSine(1.0 / 12, 1, 3, 20), 0.5);
    // Checks against a plain number as well, so a formula that returned zero could not pass by
    // agreeing with itself.
    EXPECT_GT(ZAngle(line), 17.5f);
    // Turned about the picture's centre: the centre stays put while the anchor moves.
    EXPECT_NEAR(line.GetSpriteRenderer()->Bounds().Center().x, line.BoundsCenter().x, 1e-3f);
    EXPECT_NE(line.GetGameObject().Position().y, rest.y);

    // The number of running tweens must stay the same over the second press; a second wiggle on
    // top would start from a turned line and settle in the wrong place.
    const size_t tweens = world.tweens.ActiveCount();
    line.OnPressSelectedLine();  // a second press sounds but starts nothing
    EXPECT_TRUE(line.IsTweening());
    EXPECT_EQ(world.tweens.ActiveCount(), tweens);

    // One second covers the whole wiggle. Position is checked along with the angle because the
    // turn moved both.
    world.Step(1);
    EXPECT_FALSE(line.IsTweening());
    EXPECT_NEAR(ZAngle(line), 0, 1e-3f);
    EXPECT_NEAR(line.GetGameObject().Position().x, rest.x, 1e-4f);
    EXPECT_NEAR(line.GetGameObject().Position().y, rest.y, 1e-4f);
    size_t presses = 0;
    // The comparison adds 1 for each log line that names the press.
    for (const auto& l : world.console.Lines()) presses += l.text.find("OnPressSelectedLine") != std::string::npos;
    EXPECT_EQ(presses, 2u);
    EXPECT_EQ(world.Played("MATCH-INVALID-LINE"), 2) << "every press sounds, one wiggles";
}

TEST_F(BoardPiecesTest, ShineTurnsBySideAndGrayEndsIt) {
    auto& line = Line();
    line.UseShineMaterial(false);
    EXPECT_EQ(line.GetSpriteRenderer()->sharedMaterial, line.shineMaterial);
    EXPECT_FLOAT_EQ(line.shineMaterial->GetFloat(LinePresenter::ShineRotationProperty), 45);
    EXPECT_TRUE(line.shineRenderer->IsEnabled());
    line.UseShineMaterial(true);
    // The other side turns the shine by half a circle, from 45 to 225 degrees.
    EXPECT_FLOAT_EQ(line.shineMaterial->GetFloat(LinePresenter::ShineRotationProperty), 225);

    auto gray = world.catalogue->LoadSprite("Board/Line_Gray_Horizontal");
    line.UseGraySprite(gray);
    EXPECT_EQ(line.GetSpriteRenderer()->sprite, gray);
    // Turning gray has to undo both parts of the shine, the material and the extra renderer.
    EXPECT_EQ(line.GetSpriteRenderer()->sharedMaterial, line.defaultMaterial);
    EXPECT_FALSE(line.shineRenderer->IsEnabled()) << "a line that turns gray stops shining";
}

TEST_F(BoardPiecesTest, TheFadeRunsOnTheSharedMaterialForHalfASecond) {
    auto& a = Line({0, 0, 0});
    auto& b = Line({0, 1, 0});
    ASSERT_EQ(a.fullGlowDissolveFadeMaterial, b.fullGlowDissolveFadeMaterial) << "one material for every line";
    int done = 0;
    // Both fades drive one shared value, yet each line still gets its own callback.
    a.UseFullGlowDissolveFadeMaterial([&] { ++done; });
    b.UseFullGlowDissolveFadeMaterial([&] { ++done; });
    world.Frame();
    const auto& material = *a.fullGlowDissolveFadeMaterial;
    // The frame above already used part of the quarter second, so its length is taken off.
    world.Step(0.25 - world.loop.DeltaTime());
    // A quadratic ease-out is three quarters of the way at half time.
    EXPECT_NEAR(material.GetFloat(LinePresenter::FullGlowDissolveFadeProperty), 0.25f, 0.03f);
    // Halfway, the ease-out has done 1 - (1 - 0.5)^2 = 0.75 of the way from 1 to 0, which leaves
    // 0.25.
    EXPECT_NEAR(material.Tint().a, 0.25f, 0.03f) << "the fade value is what the lines are drawn with";
    EXPECT_EQ(done, 0);
    // Together with the first quarter this makes 0.51 seconds, just past the end of the fade.
    world.Step(0.26);
    EXPECT_FLOAT_EQ(material.GetFloat(LinePresenter::FullGlowDissolveFadeProperty), 0);
    EXPECT_EQ(done, 2);
}

TEST_F(BoardPiecesTest, ADotStopsAnsweringTouchesAtItsFourthLine) {
    GameObject* object = world.catalogue->Instantiate(BoardTemplateKeys::Dot);
    auto& dot = *object->GetComponent<DotPresenter>();
    for (int lines = 1; lines <= 3; ++lines) {
        dot.SetLineConnected(lines);
        EXPECT_TRUE(dot.bordCollider2D->IsEnabled()) << lines << " lines";
    }
    dot.SetLineConnected(4);
    EXPECT_FALSE(dot.bordCollider2D->IsEnabled());
}

TEST_F(BoardPiecesTest, APressedBadgeSwellsDipsAndSettlesOnce) {
    GameObject* object = world.catalogue->Instantiate(BoardTemplateKeys::Badge);
    // Starting from a scale of 1 lets the limits 1.1 and 0.9 below read as ten percent above and
    // below its size.
    object->SetLocalScale({1, 1, 1});
    auto& badge = *object->GetComponent<BadgePresenter>();
    badge.OnMouseDown();
    // The second press comes before a frame has run and must not start another swell.
    badge.OnMouseDown();
    world.Frame();
    // The swell is one wave of 0.2 seconds: 0.05 is its top and 0.15, after the next step, its
    // bottom.
    world.Step(0.05);
    EXPECT_GT(object->LocalScale().x, 1.1f) << "a quarter into the swell";
    world.Step(0.1);
    EXPECT_LT(object->LocalScale().x, 0.9f) << "three quarters: below its size";
    EXPECT_TRUE(badge.IsTweening());
    world.Step(0.3);
    EXPECT_FALSE(badge.IsTweening());
    EXPECT_NEAR(object->LocalScale().x, 1, 1e-4f);
}

}  // namespace
