/*
 * Plays tweens and sequences frame by frame on a virtual clock and checks what they write, when
 * their callbacks fire and how they end. The static makers take no system, yet their tweens are
 * run and counted by the fixture's TweenSystem, which therefore has to exist first. A tween with
 * no ease set runs linearly, so most expected values follow from start, end and time played.
 * Completing, killing and losing the target are separate ends: a kill or a lost target leaves
 * OnComplete uncalled.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"

namespace {

using Log = std::vector<std::string>;

// The order of the members matters: `scene` and `tweens` are built on `loop`, and are destroyed
// before it.
struct TweenFixture : ::testing::Test {
    TweenFixture() : loop(std::make_unique<VirtualClock>()), scene(loop), tweens(loop, 64) {
        loop.RunFrame();  // the first frame has no length; from here each frame is 1/60 s
    }
    // Runs frames until `seconds` of game time have been played by tweens made before.
    void Play(double seconds) {
        // The added 0.5 rounds to the nearest whole frame, so an inexact product can't lose one:
        // 0.25 s is 15 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) loop.RunFrame();
    }
    MainLoop loop;
    Scene scene;
    TweenSystem tweens;
};

TEST_F(TweenFixture, EveryEaseGivesItsCurveAtFixedTimes) {
    struct Case {
        const char* name;
        Ease ease;
        float at[4];  // the value of a 0 -> 100 tween of 1 s at 0.25, 0.5, 0.75 and 1 s
    };
    const Case cases[] = {
        {"linear", Ease::Linear, {25, 50, 75, 100}},
        {"out-quad", Ease::OutQuad, {43.75f, 75, 93.75f, 100}},
        {"in-out-quad", Ease::InOutQuad, {12.5f, 50, 87.5f, 100}},
        {"in-out-cubic", Ease::InOutCubic, {6.25f, 50, 93.75f, 100}},
        {"out-cubic", Ease::OutCubic, {57.8125f, 87.5f, 98.4375f, 100}},
        {"out-back", Ease::OutBack, {81.741f, 108.770f, 106.414f, 100}},
        {"in-out-back", Ease::InOutBack, {-9.968f, 50, 109.968f, 100}},
        // Swings to the target, below the start, and back to the start.
        {"shake", Ease::Shake, {100, 0, -100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Outside what the linear curve gives, so a tween that never wrote would show.
        float value = -1;
        bool completed = false;
        // The returned handle is not kept, and the tween plays on without it. With a null target
        // there is no object whose end would stop it.
        Tween::Float(nullptr, 0, 100, 1.0, [&](float v) { value = v; })
            .SetEase(c.ease)
            .OnComplete([&] { completed = true; });
        // Four steps of 15 frames reach 1 s. The shake's last value is its start, 0, so completing
        // doesn't always mean standing at the target.
        for (float expected : c.at) {
            Play(0.25);
            EXPECT_NEAR(value, expected, 0.01f);
        }
        EXPECT_TRUE(completed);
    }
}

TEST_F(TweenFixture, YoyoLoopGoesThereAndBackThenCompletesOnce) {
    auto& banner = scene.CreateObject("banner");
    int completions = 0;
    // The loop count is in single passes: up, down, up, 1.5 s in all. An odd count ends at the
    // target scale 2, an even one would end back at 1.
    auto pulse = Tween::Scale(banner, 2.0f, 0.5).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completions; });
    const float expected[] = {1.5f, 2, 1.5f, 1, 1.5f, 2};  // every 0.25 s
    for (float x : expected) {
        Play(0.25);
        EXPECT_NEAR(banner.LocalScale().x, x, 1e-4f);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(pulse.IsActive());
    Play(0.5);
    EXPECT_NEAR(banner.LocalScale().x, 2, 1e-4f);  // left at its end
}

TEST_F(TweenFixture, EndlessYoyoNeverCompletesUntilKilled) {
    auto& banner = scene.CreateObject("banner");
    bool completed = false;
    auto pulse = Tween::Scale(banner, 1.1f, 0.5).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // 20.5 passes of 0.5 s: after 20 the scale is back at 1, and half a pass up towards 1.1 gives
    // 1.05. The kill then leaves it there, with no jump to either end.
    Play(10.25);
    EXPECT_NEAR(banner.LocalScale().x, 1.05f, 1e-4f);
    EXPECT_TRUE(pulse.IsActive());
    pulse.Kill();
    Play(0.25);
    EXPECT_NEAR(banner.LocalScale().x, 1.05f, 1e-4f);
    EXPECT_FALSE(completed);
}

TEST_F(TweenFixture, KillByTargetStopsOnlyThatTargetsTweens) {
    auto& a = scene.CreateObject("a");
    auto& b = scene.CreateObject("b");
    Log log;
    Tween::LocalMove(a, {10, 0}, 1).OnComplete([&] { log.push_back("a move"); });
    Tween::DelayedCall(&a, 0.5, [&] { log.push_back("a call"); });
    Tween::LocalMove(b, {10, 0}, 1).OnComplete([&] { log.push_back("b move"); });
    Play(0.25);
    // Counts the move and the delayed call, which was due at 0.5 s and is tied to `a` as its
    // target. `a` stays at the 2.5 it had reached in 0.25 s.
    EXPECT_EQ(tweens.KillTarget(a), 2u);
    Play(1);
    EXPECT_NEAR(a.LocalPosition().x, 2.5f, 1e-4f);
    EXPECT_NEAR(b.LocalPosition().x, 10, 1e-4f);
    EXPECT_EQ(log, (Log{"b move"}));
}

TEST_F(TweenFixture, TweenDiesWithItsTarget) {
    auto* target = &scene.CreateObject("target");
    bool completed = false;
    auto move = Tween::LocalMove(*target, {10, 0}, 1).OnComplete([&] { completed = true; });
    Play(0.25);
    target->Destroy();
    Play(1);  // under AddressSanitizer a write to the deleted object would be caught here
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, KillByIdAndAStaleIdDoesNothing) {
    auto& obj = scene.CreateObject("obj");
    TweenId first = Tween::LocalMove(obj, {1, 0}, 1).Id();
    EXPECT_TRUE(tweens.Kill(first));
    Play(0.1);  // the slot is swept and reused by the next tween
    auto second = Tween::LocalMove(obj, {0, 1}, 1);
    // The new tween may sit in the slot the first one had, so an id has to tell the two apart, or
    // a late kill would end a stranger's tween.
    EXPECT_FALSE(tweens.Kill(first));
    EXPECT_TRUE(second.IsActive());
    // Writes the end value within the call; no frame runs before the check. x is still 0 because
    // the first tween was killed before it played.
    EXPECT_TRUE(tweens.Complete(second.Id()));
    EXPECT_EQ(obj.LocalPosition(), Vector3(0, 1, 0));
}

TEST_F(TweenFixture, SequenceCompletedAtOnceFiresItsCallbacksInOrder) {
    auto& obj = scene.CreateObject("obj");
    Log log;
    // Builds a callback that holds its own copy of the text but refers to `log`, which has to
    // outlive the sequence.
    auto note = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
    auto seq = Sequence::Create(&obj);
    seq.Append(Tween::LocalMoveAxis(obj, Axis::X, 5, 0.2).OnStart(note("x start")).OnComplete(note("x done")))
        .AppendCallback(note("first call"))
        .Append(Tween::LocalMoveAxis(obj, Axis::Y, 7, 0.2).OnComplete(note("y done")))
        .Join(Tween::ScaleAxis(obj, Axis::X, 3, 0.4).OnComplete(note("scale done")))
        .AppendInterval(0.01)
        .AppendCallback(note("last call"))
        .OnComplete(note("sequence done"));
    // The x move takes 0 to 0.2 s. The y move and the joined scale both start at 0.2, and the
    // scale, the longer, ends at 0.6. The interval adds the last 0.01, giving 0.61.
    EXPECT_NEAR(seq.Duration(), 0.61, 1e-9);
    seq.Complete();
    // Completing in one jump still goes through the timeline by time: the y move ends at 0.4 s and
    // so reports before the scale at 0.6 s.
    EXPECT_EQ(log, (Log{"x start", "x done", "first call", "y done", "scale done", "last call", "sequence done"}));
    EXPECT_EQ(obj.LocalPosition(), Vector3(5, 7, 0));
    EXPECT_EQ(obj.LocalScale().x, 3);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, SequenceChildrenTakeTheirStartValueWhenTheyStart) {
    auto& obj = scene.CreateObject("obj");
    auto seq = Sequence::Create(&obj)
                   .Append(Tween::LocalMoveAxis(obj, Axis::X, 10, 0.5))
                   .Append(Tween::LocalMoveAxis(obj, Axis::X, 20, 0.5));
    struct Sample {
        double after;
        float x;
    };
    // The third sample tells the two rules apart. Starting from 10, where the first move ended, x
    // is 15 at 0.75 s; starting from the 0 of the moment it was made, it would be 10.
    for (Sample s : {Sample{0.25, 5}, Sample{0.25, 10}, Sample{0.25, 15}, Sample{0.25, 20}}) {
        Play(s.after);
        EXPECT_NEAR(obj.LocalPosition().x, s.x, 1e-4f);
    }
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, RestartingSequenceRunsItsCallbacksEveryLoop) {
    auto& obj = scene.CreateObject("obj");
    int calls = 0, completions = 0;
    Sequence::Create(&obj)
        .Append(Tween::LocalMoveAxis(obj, Axis::X, 10, 0.5))
        .AppendCallback([&] { ++calls; })
        .SetLoops(3)
        .OnComplete([&] { ++completions; });
    // One and a half loops. The second loop plays from 0 again, not from the 10 the first one
    // left, and the callback at the end of a loop has run once.
    Play(0.75);
    EXPECT_NEAR(obj.LocalPosition().x, 5, 1e-4f);  // back at the start for the second loop
    EXPECT_EQ(calls, 1);
    Play(0.75);
    // The third call falls at the very end of the last loop and isn't lost when the sequence
    // completes; OnComplete runs for the whole, not for each loop.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(obj.LocalPosition().x, 10, 1e-4f);
}

TEST_F(TweenFixture, DelayedStartTakesTheValueOfTheMomentItStarts) {
    auto& obj = scene.CreateObject("obj");
    bool started = false;
    Tween::LocalMoveAxis(obj, Axis::X, 10, 0.5).SetDelay(0.5).OnStart([&] { started = true; });
    Play(0.25);
    // A tween still in its delay writes nothing, so this position holds and becomes the start:
    // halfway from 4 to 10 is 7.
    obj.SetLocalPosition({4, 0});
    Play(0.2);
    EXPECT_FALSE(started);
    EXPECT_EQ(obj.LocalPosition().x, 4);
    Play(0.3);  // 0.25 s into the move from 4
    EXPECT_TRUE(started);
    EXPECT_NEAR(obj.LocalPosition().x, 7, 1e-4f);
}

TEST_F(TweenFixture, RealTimeTweenIgnoresTheTimeScale) {
    float game = 0, real = 0;
    Tween::Float(nullptr, 0, 1, 1, [&](float v) { game = v; });
    Tween::Float(nullptr, 0, 1, 1, [&](float v) { real = v; }).SetRealtime();
    // Stops game time but not the frames: the clock still moves 1/60 s in each, which is what the
    // real-time tween counts, so 30 frames give 0.5.
    loop.SetTimeScale(0);
    Play(0.5);
    EXPECT_EQ(game, 0);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
}

// The wait ends on a kill as well as on completion, so code after it can't take the end value for
// granted.
Task<void> AwaitTween(Tween tween, Log* log, std::string name) {
    co_await tween.WaitForCompletion();
    log->push_back(name);
}

TEST_F(TweenFixture, CompletionCanBeAwaited) {
    auto& obj = scene.CreateObject("obj");
    Log log;
    auto done = AwaitTween(Tween::LocalMove(obj, {1, 1}, 0.5), &log, "completed");
    auto killedTween = Tween::LocalMove(obj, {2, 2}, 5);
    auto killed = AwaitTween(killedTween, &log, "killed");
    Play(0.25);
    killedTween.Kill();
    // Checked before another frame runs: the kill itself resumes the waiting task.
    EXPECT_EQ(log, (Log{"killed"}));
    Play(0.25);
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(log, (Log{"killed", "completed"}));
}

TEST_F(TweenFixture, AwaitingTaskOfADestroyedOwnerIsDroppedNotResumed) {
    auto& owner = scene.CreateObject("owner");
    Log log;
    // The object is both the tween's target and the task's owner. Destroying it ends the tween
    // too, and that must not wake the task as a plain kill would.
    auto task = owner.StartTask([&] { return AwaitTween(Tween::LocalMove(owner, {1, 0}, 1), &log, "resumed"); });
    Play(0.25);
    owner.Destroy();
    Play(1);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenFixture, CallbacksMayStartAndKillTweensWhilePlaying) {
    auto& obj = scene.CreateObject("obj");
    Tween other = Tween::LocalMoveAxis(obj, Axis::Y, 10, 1);
    Tween follow;
    // This runs in the middle of the system's own pass over its tweens, so killing one and adding
    // another here must not upset that pass. `follow` starts from the x of 10 just reached.
    Tween::LocalMoveAxis(obj, Axis::X, 10, 0.5).OnComplete([&] {
        other.Kill();
        follow = Tween::LocalMoveAxis(obj, Axis::X, 0, 0.5);
    });
    Play(0.5);
    // Read, not calculated: what counts is that y stays where it was once the killed tween is
    // gone.
    float y = obj.LocalPosition().y;
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(follow.IsActive());
    Play(0.5);
    EXPECT_NEAR(obj.LocalPosition().x, 0, 1e-4f);
    EXPECT_EQ(obj.LocalPosition().y, y);
}

TEST_F(TweenFixture, PoolGrowsPastItsCapacityWithOneWarning) {
    // Made before the tweens, so that it catches the warning given while they are created.
    ConsoleCapture console;
    tweens.SetCapacity(4);
    std::vector<Tween> made;
    float sum = 0;
    for (int i = 0; i < 10; ++i) made.push_back(Tween::Float(nullptr, 0, 1, 0.5, [&](float v) { sum += v; }));
    size_t warnings = 0;
    // Adds one for each line that holds the text. Six of the ten tweens go past the capacity of 4,
    // yet one warning is enough and none is turned away.
    for (const auto& line : console.Lines()) warnings += line.text.find("tween pool is full") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(tweens.ActiveCount(), 10u);
    Play(0.5);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, StartedSequenceRefusesNewChildren) {
    auto& obj = scene.CreateObject("obj");
    auto seq = Sequence::Create().Append(Tween::LocalMoveAxis(obj, Axis::X, 1, 1));
    Play(0.1);
    ConsoleCapture console;
    // Made after the sequence has started. The refusal must leave it as it was, neither killed nor
    // taken over, and the sequence's duration stays at 1 s.
    auto late = Tween::LocalMoveAxis(obj, Axis::Y, 1, 1);
    seq.Append(late);
    EXPECT_TRUE(console.Contains("a sequence that has started cannot change"));
    EXPECT_NEAR(seq.Duration(), 1, 1e-9);
    EXPECT_TRUE(late.IsActive());  // it plays on its own instead
}

// Stands in for the UI layer's image and rect transform: what the colour and anchored kinds need.
class FakeGraphic final : public Component {
public:
    Color GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    Vector2 AnchoredPosition() const { return anchored; }
    void SetAnchoredPosition(const Vector2& value) { anchored = value; }
    // Public so that the tests can set and read the state directly, while the tweens have the
    // getters and setters to go through.
    Color color = Color::White();
    Vector2 anchored;
};

TEST_F(TweenFixture, UiPropertyKindsPlayOnAnyTargetWithThoseProperties) {
    auto& obj = scene.CreateObject("image");
    auto& graphic = obj.AddComponent<FakeGraphic>();
    graphic.anchored = {100, 20};
    Tween::ColorTo(graphic, Color(0, 0, 1, 1), 1);
    Tween::Fade(graphic, 0, 0.5).SetDelay(0.5);  // starts from the alpha the colour tween left
    Tween::AnchoredMoveAxis(graphic, Axis::X, 500, 1);
    // Halfway from white to blue, red has fallen to 0.5 while blue was 1 at both ends. The
    // anchored x is halfway from 100 to 500, and y keeps its 20 because the tween moves one axis.
    Play(0.5);
    EXPECT_NEAR(graphic.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(graphic.color.b, 1, 1e-4f);
    EXPECT_EQ(graphic.anchored.y, 20);
    EXPECT_NEAR(graphic.anchored.x, 300, 1e-3f);
    Play(0.25);
    // The colour tween is still running and its alpha is 1 at both ends, so 0.5 shows that the
    // fade's write is the one that stands while they overlap.
    EXPECT_NEAR(graphic.color.a, 0.5f, 1e-4f);

    // A graphic with a plain colour field works the same.
    struct FieldGraphic final : Component {
        Color color = Color::Black();
    };
    auto& plain = obj.AddComponent<FieldGraphic>();
    Tween::Fade(plain, 0.5f, 0.25);
    Play(0.25);
    // A fade touches alpha alone: it goes from 1 to 0.5 and the black stays black.
    EXPECT_EQ(plain.color, Color(0, 0, 0, 0.5f));

    // A component as target: its tweens end with it, the object's other state untouched.
    Tween::AnchoredMove(graphic, {0, 0}, 1);
    Component::Destroy(&graphic);
    Play(1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, RelativeRotationTurnsAFullCircle) {
    auto& icon = scene.CreateObject("icon");
    icon.SetLocalEulerAngles({0, 0, 30});
    int steps = 0;
    // Relative, so -360 is added to the 30 it starts from. Taken as a plain target, it would end
    // at -360.
    Tween::LocalRotate(icon, {0, 0, -360}, 0.5).SetRelative().SetEase(Ease::InOutBack).OnUpdate([&] { ++steps; });
    Play(0.25);
    // This ease passes exactly one half at mid-time, hence -180. The angles are read back without
    // being wrapped: the end is -330, not 30, which is what allows a full turn.
    EXPECT_NEAR(icon.LocalEulerAngles().z, 30 - 180, 1e-3f);
    Play(0.25);
    EXPECT_NEAR(icon.LocalEulerAngles().z, 30 - 360, 1e-3f);
    EXPECT_EQ(steps, 30);  // one per frame it played
}

TEST_F(TweenFixture, InsertedTweensAndCallbacksPlayAtTheirTimes) {
    auto& obj = scene.CreateObject("obj");
    Log log;
    // Insert and InsertCallback count from the start of the sequence, whatever was added before,
    // and the order of the calls doesn't decide the order of play: the callback at 0.25 s runs
    // before the tween at 0.5 s.
    Sequence::Create(&obj)
        .Append(Tween::LocalMoveAxis(obj, Axis::X, 1, 1))
        .Insert(0.5, Tween::LocalMoveAxis(obj, Axis::Y, 1, 0.25).OnStart([&] { log.push_back("y"); }))
        .InsertCallback(0.25, [&] { log.push_back("quarter"); })
        .InsertCallback(0.75, [&] { log.push_back("three quarters"); });
    Play(0.3);
    EXPECT_EQ(log, (Log{"quarter"}));
    Play(0.3);
    EXPECT_EQ(log, (Log{"quarter", "y"}));
    // At 0.6 s the inserted move has played 0.1 of its 0.25 s, which gives 0.4.
    EXPECT_NEAR(obj.LocalPosition().y, 0.4f, 1e-4f);
    Play(0.4);
    EXPECT_EQ(log, (Log{"quarter", "y", "three quarters"}));
    EXPECT_EQ(obj.LocalPosition(), Vector3(1, 1, 0));
}

TEST_F(TweenFixture, YoyoSequencePlaysBackwardsWithoutCallbacks) {
    auto& obj = scene.CreateObject("obj");
    int calls = 0;
    bool completed = false;
    Sequence::Create(&obj)
        .Append(Tween::LocalMoveAxis(obj, Axis::X, 10, 0.5))
        .AppendCallback([&] { ++calls; })
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { completed = true; });
    // 0.5 s forward and half of the way back. The callback sits at the turning point and has run
    // on the way there; the way back must not run it again.
    Play(0.75);
    EXPECT_NEAR(obj.LocalPosition().x, 5, 1e-4f);
    Play(0.25);
    EXPECT_NEAR(obj.LocalPosition().x, 0, 1e-4f);
    EXPECT_EQ(calls, 1);
    // With two passes the sequence completes back at its start, so x is 0 and not 10.
    EXPECT_TRUE(completed);
}

}  // namespace
