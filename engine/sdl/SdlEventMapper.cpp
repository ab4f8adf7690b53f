/*
 * Translates one SDL event per call into zero or more engine input events, listed in the order
 * they are to be applied. Map picks the case by event type and hands keys to MapKey, while pointer
 * positions stay in window coordinates until Pointer or ToScreen converts them with the current
 * viewport. The held button, the last mouse position and the held fingers persist between calls,
 * which is how repeated presses and stray releases are dropped. Events therefore have to be passed
 * in the order SDL delivered them, with a resize ahead of the positions measured in the new
 * window.
 */
#include "engine/sdl/SdlEventMapper.h"

#include <algorithm>

namespace {

// Matches the layout-dependent keycode, not the physical position, so A is wherever the user's
// layout puts it. Keys that share a result cannot be told apart later: the Back button of a phone
// arrives as Escape, keypad Enter as Return.
KeyCode KeyOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_a: return KeyCode::A;
        case SDLK_c: return KeyCode::C;
        case SDLK_v: return KeyCode::V;
        case SDLK_x: return KeyCode::X;
        default: return KeyCode::Unknown;
    }
}

// Each SDL mask covers the left and right key, so left Shift with right Ctrl gives KeyModShift |
// KeyModControl. Lock keys such as Caps Lock are dropped.
uint32_t ModifiersOf(Uint16 mod) {
    uint32_t modifiers = KeyModNone;
    if (mod & KMOD_SHIFT) modifiers |= KeyModShift;
    // The Command key of a Mac keyboard does what Control does elsewhere.
    if (mod & (KMOD_CTRL | KMOD_GUI)) modifiers |= KeyModControl;
    if (mod & KMOD_ALT) modifiers |= KeyModAlt;
    return modifiers;
}

}  // namespace

SdlEventMapper::SdlEventMapper(int width, int height) { SetWindowSize(width, height); }

void SdlEventMapper::SetWindowSize(int width, int height) {
    // A width or height of 0 or less becomes 1, so the viewport is never fitted to an empty
    // window.
    windowWidth = std::max(1, width);
    windowHeight = std::max(1, height);
    viewport = CanvasViewport::Fit(static_cast<float>(windowWidth), static_cast<float>(windowHeight),
                                   ReferenceScreen::Width, ReferenceScreen::Height);
}

DrawPoint SdlEventMapper::ToScreen(float windowX, float windowY) const {
    const DrawPoint canvas = viewport.ToCanvas(windowX, windowY);
    // Canvas y grows downwards and screen y upwards: canvas y 0 becomes ReferenceScreen::Height,
    // and the bottom edge becomes 0.
    return {canvas.x, ReferenceScreen::Height - canvas.y};
}

PointerEvent SdlEventMapper::Pointer(PointerSource source, int64_t id, TouchPhase phase, float windowX,
                                     float windowY) const {
    const DrawPoint screen = ToScreen(windowX, windowY);
    return {source, id, phase, screen.x, screen.y};
}

// Ends held pointers at their last known positions and forgets them. A release or finger motion
// that still arrives afterwards then finds nothing held and is ignored, so a canceled pointer does
// not also end.
void SdlEventMapper::CancelHeld(std::vector<InputEvent>& out) {
    if (mouseDown) out.push_back(Pointer(PointerSource::Mouse, 0, TouchPhase::Canceled, lastMouse.x, lastMouse.y));
    for (const auto& finger : fingers)
        out.push_back(Pointer(PointerSource::Touch, finger.id, TouchPhase::Canceled, finger.window.x, finger.window.y));
    mouseDown = false;
    fingers.clear();
}

void SdlEventMapper::MapKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) const {
    const KeyCode code = KeyOf(key.keysym.sym);
    // Unlisted keys produce no key event; the characters they type still arrive through
    // SDL_TEXTINPUT.
    if (code == KeyCode::Unknown) return;
    KeyEvent event;
    event.key = code;
    event.down = key.type == SDL_KEYDOWN;
    event.repeat = key.repeat != 0;
    event.modifiers = ModifiersOf(key.keysym.mod);
    out.push_back(event);
    // Ctrl+V, or Command+V through ModifiersOf, sends the key event first and the pasted text
    // second. Key repeats count as presses, so holding the keys pastes again. SDL allocates the
    // clipboard string, which must be released with SDL_free even when it is empty.
    if (event.down && code == KeyCode::V && (event.modifiers & KeyModControl) && SDL_HasClipboardText()) {
        if (char* clipboard = SDL_GetClipboardText()) {
            if (*clipboard) out.push_back(TextInputEvent{clipboard, true});
            SDL_free(clipboard);
        }
    }
}

std::vector<InputEvent> SdlEventMapper::Map(const SDL_Event& event) {
    std::vector<InputEvent> out;
    switch (event.type) {
        // Quitting yields no input event; the flag stays set for QuitRequested to report.
        case SDL_QUIT: quitRequested = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetWindowSize(event.window.data1, event.window.data2);
            // A pointer held when the window loses focus never sees its release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelHeld(out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown) break;  // a release without a press (pressed outside the window)
            mouseDown = down;
            lastMouse = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
            out.push_back(Pointer(PointerSource::Mouse, 0, down ? TouchPhase::Began : TouchPhase::Ended, lastMouse.x,
                                  lastMouse.y));
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            // Recorded with or without a button held, so that CancelHeld can report where the
            // mouse last was.
            lastMouse = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
            if (mouseDown) {
                out.push_back(Pointer(PointerSource::Mouse, 0, TouchPhase::Moved, lastMouse.x, lastMouse.y));
            } else {
                const DrawPoint screen = ToScreen(lastMouse.x, lastMouse.y);
                out.push_back(HoverEvent{screen.x, screen.y});
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse of the mouse check above: touches SDL synthesizes from the mouse are
            // already handled as mouse events.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL gives finger positions as fractions of the window: (0.5, 0.25) in a 540 by 960
            // window is (270, 240).
            const DrawPoint window{event.tfinger.x * static_cast<float>(windowWidth),
                                   event.tfinger.y * static_cast<float>(windowHeight)};
            const int64_t id = event.tfinger.fingerId;
            auto held = std::find_if(fingers.begin(), fingers.end(), [&](const HeldFinger& f) { return f.id == id; });
            TouchPhase phase = TouchPhase::Moved;
            if (event.type == SDL_FINGERDOWN) {
                // A second press of a finger already held is dropped, keeping one entry per id.
                if (held != fingers.end()) break;
                fingers.push_back({id, window});
                phase = TouchPhase::Began;
            } else {
                if (held == fingers.end()) break;  // a finger that went down before we listened
                if (event.type == SDL_FINGERUP) {
                    fingers.erase(held);
                    phase = TouchPhase::Ended;
                } else {
                    held->window = window;
                }
            }
            // Uses the local position, not the held entry, because push_back or erase above may
            // have invalidated that iterator.
            out.push_back(Pointer(PointerSource::Touch, id, phase, window.x, window.y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: MapKey(event.key, out); break;
        case SDL_TEXTINPUT:
            // The false marks text as typed, where a paste passes true.
            if (event.text.text[0] != '\0') out.push_back(TextInputEvent{event.text.text, false});
            break;
        default: break;
    }
    return out;
}
