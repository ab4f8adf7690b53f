#pragma once
// Input as the game reads it: the touches of this frame with their phases, the keys pressed and
// released in this frame, and the text typed. An InputSystem applies the events that backends
// push (engine/input/InputEvents.h) at the start of each frame, in the loop's Input phase; the
// static Input facade reads the installed one.
//
// A frame gives every touch at most one change of phase: a finger that goes down and up between
// two frames reports Began in one frame and Ended in the next, so a quick tap is never lost. An
// event that would be a second change waits, with every event pushed after it, for the next frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/MainLoop.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Touch.h"

class InputSystem {
public:
    // Installs itself (the previous one comes back when it ends) and hooks the Input phase of
    // `loop` (none: frames are advanced by calling BeginFrame).
    explicit InputSystem(MainLoop* loop = MainLoop::Current());
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    [[nodiscard]] static InputSystem* Current();

    void PushEvent(InputEvent event);
    // Applies the queued events to a new frame; the Input phase calls it.
    void BeginFrame();

    const std::vector<Touch>& Touches() const { return touches; }
    [[nodiscard]] const Touch* FindTouch(int64_t fingerId) const;
    [[nodiscard]] bool GetKey(KeyCode key) const;
    [[nodiscard]] bool GetKeyDown(KeyCode key) const;
    [[nodiscard]] bool GetKeyUp(KeyCode key) const;
    // Key presses of this frame in order, auto-repeats included (what a text field edits with).
    const std::vector<KeyEvent>& KeyPresses() const { return keyPresses; }
    const std::vector<TextInputEvent>& TextInput() const { return textInput; }
    // The last known pointer position (hover or touch).
    Vector2 MousePosition() const { return mousePosition; }

    // Called in the Input phase, after the frame's events are applied, once per press of Escape
    // (the phone's back button). Listeners are kept apart by the returned id.
    uint64_t AddEscapeListener(std::function<void()> listener);
    void RemoveEscapeListener(uint64_t id);

private:
    // False when the event must wait for the next frame.
    bool Apply(const PointerEvent& event);
    void Apply(const KeyEvent& event);

    InputSystem* previous;
    LoopHook hook;
    std::deque<InputEvent> queue;
    std::vector<Touch> touches;
    std::vector<int64_t> changedThisFrame;  // fingers whose phase changed in this frame
    std::vector<KeyCode> held, pressed, released;
    std::vector<KeyEvent> keyPresses;
    std::vector<TextInputEvent> textInput;
    Vector2 mousePosition;
    bool escapePressed = false;
    struct EscapeListener {
        uint64_t id;
        std::function<void()> callback;
    };
    std::vector<EscapeListener> escapeListeners;
    uint64_t nextListenerId = 1;
};

// The game's view of the installed InputSystem; with none installed there are no touches and no
// keys, and pushed events are dropped with a log line.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);  // a default Touch when out of range
    static const std::vector<Touch>& Touches();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static Vector2 MousePosition();
    static void PushEvent(InputEvent event);
};
