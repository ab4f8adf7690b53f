#pragma once
// What a platform backend hands the engine as input: pointer events (mouse and touch), hover,
// keys and text. The backend pushes them with Input::PushEvent (engine/input/Input.h); they take
// effect in the next Input phase of the main loop, in the order pushed.
//
// Positions are screen pixels of the reference canvas, 1080 x 1920, origin at the bottom-left
// corner and y up: the screen space of Camera::ScreenToWorldPoint and of Touch::position. The
// backend maps window pixels into it (the scale-to-fit and any letterbox, and the flip of y);
// a point in a letterbox bar lies outside 0..1080 x 0..1920 and is still delivered.
#include <cstdint>
#include <string>
#include <variant>

namespace ReferenceScreen {
inline constexpr float Width = 1080.0f;
inline constexpr float Height = 1920.0f;
}  // namespace ReferenceScreen

// The phases of a touch. Backends send Began, Moved, Ended and Canceled; Stationary is what a
// held touch that did not move reports for a frame (the engine derives it).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

enum class PointerSource { Mouse, Touch };

// One step of one pointer. The left mouse button acts as a finger with pointerId 0; touch
// fingers carry the platform's finger id (any value, unique among the fingers that are down).
struct PointerEvent {
    PointerSource source = PointerSource::Touch;
    int64_t pointerId = 0;
    TouchPhase phase = TouchPhase::Began;
    float x = 0;
    float y = 0;
};

// The mouse moved with no button held (drives the highlighted state of buttons).
struct HoverEvent {
    float x = 0;
    float y = 0;
};

// Keys the engine and the game react to. The phone's back button arrives as Escape.
enum class KeyCode {
    Unknown,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    A,  // with Control: select all
    C,  // with Control: copy
    V,  // with Control: paste (backends also deliver the clipboard as a pasted TextInputEvent)
    X,  // with Control: cut
};

enum KeyModifier : uint32_t { KeyModNone = 0, KeyModShift = 1, KeyModControl = 2, KeyModAlt = 4 };

struct KeyEvent {
    KeyCode key = KeyCode::Unknown;
    bool down = true;     // false: released
    bool repeat = false;  // an auto-repeat of a held key
    uint32_t modifiers = KeyModNone;
};

// Committed text in UTF-8: typed characters, or the clipboard when `pasted` (the backend reads
// the clipboard on Control+V). Goes to the focused input field, if any.
struct TextInputEvent {
    std::string text;
    bool pasted = false;
};

using InputEvent = std::variant<PointerEvent, HoverEvent, KeyEvent, TextInputEvent>;
