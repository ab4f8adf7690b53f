#pragma once
// A headless frame for UI tests: a loop on a virtual clock, a scene, input, the event system and
// the frame's draw list, with helpers to build rectangles and tap the screen.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SceneRenderer.h"

class UiFixture : public ::testing::Test {
protected:
    // A root canvas over the reference screen.
    GameObject& MakeCanvas(const char* name, int order = 0, const char* layer = "Default") {
        auto& object = scene.CreateObject(name);
        auto& canvas = object.AddComponent<Canvas>();
        canvas.sortingOrder = order;
        canvas.sortingLayerName = layer;
        return object;
    }
    // A child rectangle of `size` whose centre sits `at` from its parent's centre.
    GameObject& MakeRect(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
        auto& object = parent.CreateChild(name);
        auto& rt = object.AddComponent<RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(at);
        return object;
    }
    Image& MakeImage(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
        auto& object = MakeRect(parent, name, at, size);
        return object.AddComponent<Image>();
    }
    // Down and up at a screen point (y up), over two frames.
    void Tap(Vector2 screen) {
        Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Began, screen.x, screen.y});
        Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Ended, screen.x, screen.y});
        loop.RunFrame();
        loop.RunFrame();
    }
    void Drag(Vector2 from, Vector2 to, int steps = 4) {
        Input::PushEvent(PointerEvent{PointerSource::Touch, 1, TouchPhase::Began, from.x, from.y});
        loop.RunFrame();
        for (int i = 1; i <= steps; ++i) {
            Vector2 at = Vector2::Lerp(from, to, static_cast<float>(i) / steps);
            Input::PushEvent(PointerEvent{PointerSource::Touch, 1, TouchPhase::Moved, at.x, at.y});
            loop.RunFrame();
        }
        Input::PushEvent(PointerEvent{PointerSource::Touch, 1, TouchPhase::Ended, to.x, to.y});
        loop.RunFrame();
    }

    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    InputSystem input{&loop};
    EventSystem events{&loop};
    SceneRenderer renderer{&scene, &loop};
};

// The screen centre, where a root canvas's centre lies.
inline constexpr Vector2 ScreenCentre{540, 960};
