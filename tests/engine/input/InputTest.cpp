/*
 * Drives InputSystem with hand-made events and checks what a game would read in each frame. Events
 * are queued with PushEvent and take effect at the next BeginFrame, so the tests alternate the two
 * and then look at touches, keys or listener counts. Most tests pass no main loop and call
 * BeginFrame themselves. The last one attaches the system to a MainLoop and reads it through the
 * static Input functions instead.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The position defaults to the origin, for tests that look at phases alone.
PointerEvent Finger(int64_t id, TouchPhase phase, float x = 0, float y = 0) {
    return PointerEvent{PointerSource::Touch, id, phase, x, y};
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached for a value outside the enumerators, which would show up as a readable mismatch in
    // the expected string.
    return "?";
}

// "id:Phase@x,y" for every touch of the frame, in index order.
std::string Describe(const std::vector<Touch>& touches) {
    std::ostringstream out;
    for (const auto& t : touches) {
        // Nothing has been written before the first touch, so the space comes between touches and
        // a frame without touches gives an empty string.
        if (out.tellp() > 0) out << ' ';
        out << t.fingerId << ':' << PhaseName(t.phase) << '@' << t.position.x << ',' << t.position.y;
    }
    return out.str();
}

}  // namespace

TEST(InputSystemTest, EachFrameGivesATouchAtMostOneChangeOfPhase) {
    struct Case {
        const char* name;
        std::vector<std::vector<InputEvent>> pushedBeforeFrame;
        std::vector<std::string> framesSeen;
    };
    // Each inner list of events is pushed before the frame with the same index, and the string at
    // that index is what the frame must show. A touch that ends stays listed for one frame with
    // its final phase and is gone in the next. In the double tap, four events pushed at once need
    // four frames, because each of them changes the phase of the same finger.
    const std::vector<Case> cases = {
        {"a tap inside one frame is seen as began, then ended",
         {{Finger(0, TouchPhase::Began, 5, 6), Finger(0, TouchPhase::Ended, 5, 6)}, {}, {}},
         {"0:Began@5,6", "0:Ended@5,6", ""}},
        {"a held finger is stationary until it moves",
         {{Finger(1, TouchPhase::Began, 1, 1)}, {}, {Finger(1, TouchPhase::Moved, 4, 1)}, {}},
         {"1:Began@1,1", "1:Stationary@1,1", "1:Moved@4,1", "1:Stationary@4,1"}},
        {"moves in the frame a touch begins keep it began, at the last place",
         {{Finger(2, TouchPhase::Began, 0, 0), Finger(2, TouchPhase::Moved, 3, 3)}},
         {"2:Began@3,3"}},
        {"a second tap of the same finger waits for the frame after the first one ends",
         {{Finger(0, TouchPhase::Began, 1, 1), Finger(0, TouchPhase::Ended, 1, 1), Finger(0, TouchPhase::Began, 9, 9),
           Finger(0, TouchPhase::Ended, 9, 9)},
          {},
          {},
          {}},
         {"0:Began@1,1", "0:Ended@1,1", "0:Began@9,9", "0:Ended@9,9"}},
        {"fingers keep the order in which they went down",
         {{Finger(7, TouchPhase::Began, 1, 0), Finger(3, TouchPhase::Began, 2, 0)}, {Finger(7, TouchPhase::Ended, 1, 0)}, {}},
         {"7:Began@1,0 3:Began@2,0", "7:Ended@1,0 3:Stationary@2,0", "3:Stationary@2,0"}},
        {"a cancelled touch is reported as cancelled, then gone",
         {{Finger(4, TouchPhase::Began)}, {Finger(4, TouchPhase::Canceled)}, {}},
         {"4:Began@0,0", "4:Canceled@0,0", ""}},
        {"a move or an end of a finger that is not down is ignored",
         {{Finger(5, TouchPhase::Moved, 1, 1), Finger(5, TouchPhase::Ended, 1, 1)}},
         {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputSystem input(nullptr);
        for (size_t frame = 0; frame < c.framesSeen.size(); ++frame) {
            // A case may list fewer pushes than frames; the remaining frames then run without new
            // events.
            if (frame < c.pushedBeforeFrame.size()) {
                for (const auto& e : c.pushedBeforeFrame[frame]) input.PushEvent(e);
            }
            // Must come after the pushes: this is the step that applies the queued events to the
            // touches.
            input.BeginFrame();
            EXPECT_EQ(Describe(input.Touches()), c.framesSeen[frame]) << "frame " << frame;
        }
    }
}

// The delta runs from the place at the end of the previous frame to the last move: 10 to 13 to 15
// gives 5 across, and 10 to 12 gives 2 down. A frame without moves brings it back to zero, so a
// resting finger does not keep dragging.
TEST(InputSystemTest, DeltaPositionAddsUpTheMovesOfOneFrame) {
    InputSystem input(nullptr);
    input.PushEvent(Finger(0, TouchPhase::Began, 10, 10));
    input.BeginFrame();
    input.PushEvent(Finger(0, TouchPhase::Moved, 13, 10));
    input.PushEvent(Finger(0, TouchPhase::Moved, 15, 12));
    input.BeginFrame();
    EXPECT_EQ(input.Touches().at(0).deltaPosition, Vector2(5, 2));
    input.BeginFrame();
    EXPECT_EQ(input.Touches().at(0).deltaPosition, Vector2(0, 0));
}

// The end of the touch cannot share a frame with its beginning, so it waits, and the key press
// queued behind it waits too. Letting the key overtake it would show the game a different order
// from the one that happened.
TEST(InputSystemTest, EventsAfterAWaitingOneKeepTheirOrder) {
    InputSystem input(nullptr);
    input.PushEvent(Finger(0, TouchPhase::Began));
    input.PushEvent(Finger(0, TouchPhase::Ended));
    input.PushEvent(KeyEvent{KeyCode::Return, true});
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Return));
    EXPECT_EQ(input.Touches().at(0).phase, TouchPhase::Ended);
}

TEST(InputSystemTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    InputSystem input(nullptr);
    input.PushEvent(KeyEvent{KeyCode::Backspace, true});
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Backspace));
    EXPECT_TRUE(input.GetKey(KeyCode::Backspace));
    // The third field marks an auto-repeat. It leaves GetKeyDown false, yet is still listed in
    // KeyPresses, so holding Backspace can go on deleting.
    input.PushEvent(KeyEvent{KeyCode::Backspace, true, true});
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Backspace)) << "an auto-repeat is not a new press";
    EXPECT_EQ(input.KeyPresses().size(), 1u) << "but text editing sees it";
    input.PushEvent(KeyEvent{KeyCode::Backspace, false});
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Backspace));
    EXPECT_FALSE(input.GetKey(KeyCode::Backspace));
}

// The first listener removes itself while the listeners are being run, which must not make the
// second one miss its turn. The first frame holds a press and a repeat and counts once; the second
// holds a release and a new press and counts again, so the second listener ends at 2 and the first
// at 1.
TEST(InputSystemTest, EscapeListenersRunOncePerPressAndMayRemoveThemselves) {
    InputSystem input(nullptr);
    int first = 0, second = 0;
    uint64_t firstId = 0;
    // The listener captures firstId by reference because the id is known only after this call
    // returns. It is set by the time a frame runs the listener.
    firstId = input.AddEscapeListener([&] {
        ++first;
        input.RemoveEscapeListener(firstId);
    });
    input.AddEscapeListener([&] { ++second; });
    input.PushEvent(KeyEvent{KeyCode::Escape, true});
    input.PushEvent(KeyEvent{KeyCode::Escape, true, true});
    input.BeginFrame();
    input.PushEvent(KeyEvent{KeyCode::Escape, false});
    input.PushEvent(KeyEvent{KeyCode::Escape, true});
    input.BeginFrame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

// The static functions report no touches before a system exists and again after it is destroyed,
// so the inner scope marks its lifetime. BeginFrame is not called here: RunFrame has to apply the
// event through the system attached to the loop.
TEST(InputSystemTest, TheFacadeReadsTheInstalledSystemAndTheInputPhaseAppliesEvents) {
    MainLoop loop(std::make_unique<VirtualClock>());
    EXPECT_EQ(Input::TouchCount(), 0);
    {
        InputSystem input(&loop);
        Input::PushEvent(Finger(0, TouchPhase::Began, 2, 3));
        loop.RunFrame();
        ASSERT_EQ(Input::TouchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, Vector2(2, 3));
        EXPECT_EQ(Input::GetTouch(5).fingerId, 0) << "out of range gives a default touch";
    }
    EXPECT_EQ(Input::TouchCount(), 0);
}
