// SDL events into the engine's input events: positions on the reference screen, pointer
// phases, keys and text.
#include "engine/sdl/SdlEventMapper.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a press or release at a window position in pixels, with y growing downward. The defaults
// give the left button of an ordinary mouse. Passing SDL_TOUCH_MOUSEID as `which` marks the event
// as one SDL made up from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The held-button field is not filled in, so a test that expects Moved depends on the mapper
// having seen the press in an earlier event.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not pixels, so the mapper needs
// the window's size to place them. The default touch id merely has to differ from
// SDL_MOUSE_TOUCHID, which marks touches made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// `mod` takes SDL's separate left and right modifier bits, and a nonzero `repeat` marks a key
// press generated by holding the key down.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

// For a size change, SDL carries the new width in data1 and the new height in data2; a focus loss
// needs neither.
SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// The reference screen is 1080 x 1920 with its origin at the bottom-left. The mapper fits it into
// the window at one scale, centres it, and turns y over, so each case checks scale, bar offset and
// flip together.
TEST(SdlEventMapperTest, WindowPointsLandOnTheReferenceScreenWithYUp) {
    struct Case {
        std::string name;
        int windowWidth, windowHeight;
        int x, y;
        float screenX, screenY;
    };
    // Worked through for the bar case: a 1080 x 960 window fits the screen at scale 0.5, so the
    // picture is 540 wide with a 270 pixel bar on each side. Then x = (100 - 270) / 0.5 = -340 and
    // y = 1920 - 480 / 0.5 = 960. The result is not clamped to the screen.
    const std::vector<Case> cases = {
        {"top-left of a 540 x 960 window", 540, 960, 0, 0, 0, 1920},
        {"centre", 540, 960, 270, 480, 540, 960},
        {"bottom-right", 540, 960, 540, 960, 1080, 0},
        {"wide window: bars left and right", 1080, 960, 270, 0, 0, 1920},
        {"a point in a bar is outside the screen and still given", 1080, 960, 100, 480, -340, 960},
        {"tall window: bars above and below", 540, 1200, 0, 120, 0, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SdlEventMapper mapper(c.windowWidth, c.windowHeight);
        // A press is used because it yields a pointer event at once, with no earlier event needed.
        const auto events = mapper.Map(MouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
        ASSERT_EQ(events.size(), 1u);
        const auto& pointer = std::get<PointerEvent>(events[0]);
        EXPECT_FLOAT_EQ(pointer.x, c.screenX);
        EXPECT_FLOAT_EQ(pointer.y, c.screenY);
    }
}

// Feeds whole event sequences, since the phase of a pointer depends on what the mapper has already
// seen. Positions are left to the other tests; here source, id, phase and order count.
TEST(SdlEventMapperTest, MouseAndFingersBecomePointersWithPhases) {
    struct Expected {
        PointerSource source;
        int64_t id;
        TouchPhase phase;
    };
    struct Case {
        std::string name;
        std::vector<SDL_Event> events;
        std::vector<Expected> pointers;
        // Number of hover events the sequence should give, counted apart from the pointers; most
        // cases leave it at zero.
        int hovers = 0;
    };
    // In the focus case five events give four pointers: two Began, then two Canceled from the
    // single focus loss. The releases that follow give nothing, because a canceled pointer is no
    // longer held. The mouse is canceled before the finger, and that order is part of the
    // expectation.
    const std::vector<Case> cases = {
        {"a click",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), MouseMotion(20, 20), MouseButton(SDL_MOUSEBUTTONUP, 20, 20)},
         {{PointerSource::Mouse, 0, TouchPhase::Began},
          {PointerSource::Mouse, 0, TouchPhase::Moved},
          {PointerSource::Mouse, 0, TouchPhase::Ended}}},
        {"motion without a button is hover", {MouseMotion(20, 20)}, {}, 1},
        {"right button is no pointer", {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT)}, {}},
        {"a release never pressed here is dropped", {MouseButton(SDL_MOUSEBUTTONUP, 10, 10)}, {}},
        {"mouse copies of touches are dropped",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), MouseMotion(5, 5, SDL_TOUCH_MOUSEID)},
         {}},
        {"two fingers",
         {Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f),
          Finger(SDL_FINGERMOTION, 7, 0.2f, 0.2f), Finger(SDL_FINGERUP, 9, 0.5f, 0.5f),
          Finger(SDL_FINGERUP, 7, 0.2f, 0.2f)},
         {{PointerSource::Touch, 7, TouchPhase::Began},
          {PointerSource::Touch, 9, TouchPhase::Began},
          {PointerSource::Touch, 7, TouchPhase::Moved},
          {PointerSource::Touch, 9, TouchPhase::Ended},
          {PointerSource::Touch, 7, TouchPhase::Ended}}},
        {"finger events of a finger we never saw go down are dropped",
         {Finger(SDL_FINGERMOTION, 3, 0.1f, 0.1f), Finger(SDL_FINGERUP, 3, 0.1f, 0.1f)},
         {}},
        {"touch copies of the mouse are dropped", {Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)}, {}},
        {"losing focus cancels what is held",
         {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 4, 0.1f, 0.1f),
          Window(SDL_WINDOWEVENT_FOCUS_LOST), MouseButton(SDL_MOUSEBUTTONUP, 10, 10), Finger(SDL_FINGERUP, 4, 0.1f, 0.1f)},
         {{PointerSource::Mouse, 0, TouchPhase::Began},
          {PointerSource::Touch, 4, TouchPhase::Began},
          {PointerSource::Mouse, 0, TouchPhase::Canceled},
          {PointerSource::Touch, 4, TouchPhase::Canceled}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh mapper for each case, or a button or finger still held by one sequence would
        // change the phases of the next.
        SdlEventMapper mapper;
        std::vector<PointerEvent> pointers;
        int hovers = 0;
        for (const auto& event : c.events) {
            // One SDL event can give none, one or several inputs, so the results are flattened
            // into one list in the order they came.
            for (const auto& input : mapper.Map(event)) {
                if (const auto* pointer = std::get_if<PointerEvent>(&input)) pointers.push_back(*pointer);
                hovers += std::holds_alternative<HoverEvent>(input);
            }
        }
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ(pointers.size(), c.pointers.size());
        for (size_t i = 0; i < pointers.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(pointers[i].source, c.pointers[i].source);
            EXPECT_EQ(pointers[i].pointerId, c.pointers[i].id);
            EXPECT_EQ(pointers[i].phase, c.pointers[i].phase);
        }
        EXPECT_EQ(hovers, c.hovers);
    }
}

// The finger's fraction and the screen mapping both have to use the new size: 0.25 x 1080 = 270
// pixels across and 0.5 x 1920 = 960 down, at scale 1. Mixing the old size into one of the two
// steps would put x at 135 or 540 instead of 270.
TEST(SdlEventMapperTest, FingersUseTheWindowSizeAfterAResize) {
    SdlEventMapper mapper(540, 960);
    // A resize changes the mapper's state but is no input, so the list is empty.
    EXPECT_TRUE(mapper.Map(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1080, 1920)).empty());
    const auto events = mapper.Map(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<PointerEvent>(events[0]).x, 270);
    EXPECT_FLOAT_EQ(std::get<PointerEvent>(events[0]).y, 960);
}

// Covers the translation from SDL key codes to the engine's own, then typed text, which arrives as
// a separate SDL event and not as a key.
TEST(SdlEventMapperTest, KeysTheEngineKnowsAndTypedText) {
    struct Case {
        std::string name;
        SDL_Event event;
        KeyCode key;  // Unknown: no key event expected
        bool down = true;
        bool repeat = false;
        uint32_t modifiers = KeyModNone;
    };
    // Left and right modifier bits fold into one engine flag each, so left control with right
    // shift becomes KeyModControl | KeyModShift. The command key folds into KeyModControl too,
    // which lets shortcuts test a single flag.
    const std::vector<Case> cases = {
        {"Escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), KeyCode::Escape},
        {"the phone's back button is Escape", Key(SDL_KEYDOWN, SDLK_AC_BACK), KeyCode::Escape},
        {"release", Key(SDL_KEYUP, SDLK_RETURN), KeyCode::Return, false},
        {"keypad enter is Return", Key(SDL_KEYDOWN, SDLK_KP_ENTER), KeyCode::Return},
        {"auto-repeat", Key(SDL_KEYDOWN, SDLK_BACKSPACE, KMOD_NONE, 1), KeyCode::Backspace, true, true},
        {"control and shift", Key(SDL_KEYDOWN, SDLK_a, KMOD_LCTRL | KMOD_RSHIFT), KeyCode::A, true, false,
         KeyModControl | KeyModShift},
        {"command acts as control", Key(SDL_KEYDOWN, SDLK_c, KMOD_LGUI), KeyCode::C, true, false, KeyModControl},
        {"keys the engine does not use give nothing", Key(SDL_KEYDOWN, SDLK_F5), KeyCode::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SdlEventMapper mapper;
        const auto events = mapper.Map(c.event);
        // For an unused key the whole list must be empty; an event carrying KeyCode::Unknown would
        // fail here.
        if (c.key == KeyCode::Unknown) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        const auto& key = std::get<KeyEvent>(events[0]);
        EXPECT_EQ(key.key, c.key);
        EXPECT_EQ(key.down, c.down);
        EXPECT_EQ(key.repeat, c.repeat);
        EXPECT_EQ(key.modifiers, c.modifiers);
    }

    SdlEventMapper mapper;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text event holds a fixed 32-byte buffer. Two letters of two UTF-8 bytes each plus the
    // terminator take 5, so the copy fits; a longer sample has to be checked against that size.
    std::strcpy(text.text.text, "سل");
    const auto typed = mapper.Map(text);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(std::get<TextInputEvent>(typed[0]).text, "سل");
    EXPECT_FALSE(std::get<TextInputEvent>(typed[0]).pasted);
}

// The shortcut yields two inputs, the key first and the clipboard's text second, and the pasted
// flag tells that text from typing.
TEST(SdlEventMapperTest, ControlVAlsoDeliversTheClipboardAsPastedText) {
    // SDL's clipboard calls need the video subsystem, so it must be up before the text is set and
    // until Map has read it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(SDL_SetClipboardText("کد ۱۲۳"), 0) << SDL_GetError();
    SdlEventMapper mapper;
    const auto events = mapper.Map(Key(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL));
    // Shut down before the checks, since a failing ASSERT returns from the test and would skip it.
    // The results are already held in `events`.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(std::get<KeyEvent>(events[0]).key, KeyCode::V);
    EXPECT_EQ(std::get<TextInputEvent>(events[1]).text, "کد ۱۲۳");
    EXPECT_TRUE(std::get<TextInputEvent>(events[1]).pasted);
}

// Quitting gives no input event. It is kept as a flag that starts false and that the caller asks
// for separately.
TEST(SdlEventMapperTest, QuitIsRemembered) {
    SdlEventMapper mapper;
    EXPECT_FALSE(mapper.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(mapper.Map(quit).empty());
    EXPECT_TRUE(mapper.QuitRequested());
}

}  // namespace
