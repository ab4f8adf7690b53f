#pragma once
// Turns SDL's events into the engine's input events: the left mouse button and each finger as
// pointers, mouse motion without a button as hover, the keys the engine knows, typed and pasted
// text. Positions go from window coordinates to the reference screen (scale-to-fit undone,
// y flipped up).
#include <SDL.h>

#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/sdl/CanvasViewport.h"

class SdlEventMapper {
public:
    explicit SdlEventMapper(int windowWidth = 540, int windowHeight = 960);

    void SetWindowSize(int width, int height);
    // The engine's events for one SDL event, in order (none for events it does not use).
    [[nodiscard]] std::vector<InputEvent> Map(const SDL_Event& event);
    bool QuitRequested() const { return quitRequested; }

    // Window coordinates to the reference screen.
    [[nodiscard]] DrawPoint ToScreen(float windowX, float windowY) const;

private:
    PointerEvent Pointer(PointerSource source, int64_t id, TouchPhase phase, float windowX, float windowY) const;
    void MapKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out) const;
    void CancelHeld(std::vector<InputEvent>& out);

    int windowWidth;
    int windowHeight;
    CanvasViewport viewport;
    bool mouseDown = false;
    DrawPoint lastMouse;  // window coordinates
    struct HeldFinger {
        int64_t id;
        DrawPoint window;
    };
    std::vector<HeldFinger> fingers;
    bool quitRequested = false;
};
