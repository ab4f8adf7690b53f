/*
 * Plays small hand-built clips and checks states, property values and event times. The fixture's
 * controller has a looping Idle, a one-second PopUp and a clipless Glow, joined by a trigger and a
 * bool. Clip events pass from the animator to the relay on the same object, whose handlers append
 * to the shared list of fired names. The first test steps time through the main loop on a virtual
 * clock; the others call Advance directly, so their step sizes are exact.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/Console.h"
#include "engine/Scene.h"

namespace {
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "PopUp";
        clip->length = 1;
        clip->curves.push_back({"", AnimatedProperty::ScaleXY, {{0, 0}, {0.2f, 1.2f}, {0.3f, 1}}});
        // Listed before the event at 0, yet the first test expects AtStart first: firing order
        // follows time, not list order.
        clip->events.push_back({0.5f, "SoundOpenChest"});
        clip->events.push_back({0, "AtStart"});
        auto idle = std::make_shared<AnimationClip>();
        idle->name = "Idle";
        idle->length = 0.5f;
        idle->loop = true;
        idle->events.push_back({0.25f, "Tick"});
        auto c = std::make_shared<AnimatorController>();
        // Idle is the state the animator is in before any Play, which the unknown-name test relies
        // on.
        c->states = {{"Idle", idle}, {"PopUp", clip}, {"Glow", nullptr, 2}};
        c->parameters = {{"Player_One", AnimatorParameterType::Trigger}, {"Active", AnimatorParameterType::Bool}};
        // The empty source name lets this transition leave Idle, though nothing names Idle as its
        // source.
        c->transitions = {{"", "Glow", {{AnimatorCondition::Mode::If, "Player_One"}}},
                          {"Glow", "Idle", {{AnimatorCondition::Mode::IfNot, "Active"}}, true, 1}};
        // Held to the end of the constructor, so the controller is assigned and the handlers are
        // bound while creation is still deferred.
        auto batch = scene.DeferCreation();
        auto& object = scene.CreateObject("Chest");
        relay = &object.AddComponent<AnimationEventRelay>();
        animator = &object.AddComponent<Animator>();
        animator->controller = c;
        for (const char* name : {"SoundOpenChest", "AtStart", "Tick"}) {
            relay->Bind(name, [this, name](const AnimationEvent&) {
                // Adding 0.5 rounds to the nearest frame: a time just under 0.5 s still gives 30,
                // where plain truncation would give 29.
                fired.push_back(std::string(name) + "@" + std::to_string(static_cast<int>(loop.Time() * 60 + 0.5)));
            });
        }
    }

    // Declared before the scene, which is built from it and so must be destroyed first.
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    Animator* animator = nullptr;
    AnimationEventRelay* relay = nullptr;
    std::vector<std::string> fired;  // name@frame of game time
};
}  // namespace

TEST_F(AnimatorTest, AClipEventFiresInTheFrameItsTimeIsReached) {
    loop.SetTargetFrameRate(60);
    loop.RunFrame();
    fired.clear();
    animator->Play("PopUp");
    double start = loop.Time();
    int startFrame = static_cast<int>(start * 60 + 0.5);
    // Runs past the clip's end at 1 s, so the count of two also shows that a clip without loop
    // does not repeat its events.
    loop.RunUntil([&] { return loop.Time() - start >= 1.2; }, 200);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], "AtStart@" + std::to_string(startFrame + 1));
    EXPECT_EQ(fired[1], "SoundOpenChest@" + std::to_string(startFrame + 30)) << "0.5 s is 30 frames at 60 per second";
    EXPECT_FLOAT_EQ(animator->GetGameObject().LocalScale().x, 1);
}

TEST_F(AnimatorTest, CurvesSetPropertiesAtTheClipTime) {
    animator->Play("PopUp");
    // Halfway from 0 to 1.2 between the keys at 0 and 0.2 s gives 0.6. The next step reaches 0.25
    // s, halfway from 1.2 down to 1, which gives 1.1.
    animator->Advance(0.1f);
    EXPECT_NEAR(animator->GetGameObject().LocalScale().x, 0.6f, 1e-5f);
    animator->Advance(0.15f);
    EXPECT_NEAR(animator->GetGameObject().LocalScale().y, 1.1f, 1e-5f);
}

TEST_F(AnimatorTest, ALoopingClipCallsItsEventsEveryPass) {
    animator->Play("Idle");
    animator->Advance(1.3f);  // passes 0.25, 0.75 and 1.25
    EXPECT_EQ(fired.size(), 3u);
}

// Clip lengths and speeds come from data files: a clip far shorter than a step, or a speed past a
// float's range, costs a few passes at most and leaves the clip's time inside the clip.
TEST_F(AnimatorTest, AStepOverManyPassesOfALoopEndsInsideTheClipAfterAFewPasses) {
    struct Case {
        const char* name;
        float speed;
        float seconds;
        size_t mostEvents;
    };
    // 5e8 s over a 0.5 s clip is 1e9 passes, but at most 8 events may fire. 3e38 times 10
    // overflows a float to infinity, and then none may.
    const std::vector<Case> cases{
        {"a thousand million passes", 1, 5e8f, 8},
        {"a speed past a float's range", 3e38f, 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        animator->speed = c.speed;
        animator->Play("Idle");
        animator->Advance(c.seconds);
        EXPECT_LE(fired.size(), c.mostEvents);
        // A NaN time would fail both of these comparisons.
        EXPECT_GE(animator->StateTime(), 0);
        EXPECT_LE(animator->StateTime(), 0.5f);
    }
}

TEST_F(AnimatorTest, ATriggerMovesOnceAndABoolHoldsUntilTheExitTime) {
    animator->SetBool("Active", true);
    animator->SetTrigger("Player_One");
    animator->Advance(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Glow");
    animator->Advance(2.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Glow") << "Active holds it";
    animator->SetBool("Active", false);
    // A tiny step is enough, since the time already spent in Glow counts; only the bool was
    // holding it.
    animator->Advance(0.01f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // A trigger still set would send Idle straight back to Glow in this step.
    animator->Advance(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "the trigger was used up";
}

TEST_F(AnimatorTest, UnknownNamesAndUntakenEventsAreLoggedNotFatal) {
    ConsoleCapture console;
    animator->Play("Missing");
    // The lookup matches type as well as name, so a trigger addressed as an integer is reported as
    // no parameter.
    animator->SetInteger("Player_One", 3);  // a trigger, not an int
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(console.Contains("no state \"Missing\""));
    EXPECT_TRUE(console.Contains("no parameter \"Player_One\""));
    relay->SetEnabled(false);
    animator->Play("Idle");
    animator->Advance(0.3f);
    EXPECT_TRUE(console.Contains("nothing takes the event \"Tick\""));
}
