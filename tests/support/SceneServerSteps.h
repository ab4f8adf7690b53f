#pragma once
// Steps of scene tests that talk to the test server on its own thread: frames until something
// holds (with a short pause each, so the server's replies arrive), a few frames to let what is
// on its way land, the dialog of a type on the list, and a tap on a dialog's own child.
#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

#include "engine/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneDriver.h"

namespace SceneServerSteps {

inline bool RunUntil(SceneDriver& scene, const std::function<bool()>& done, int frames = 40000) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        scene.Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return done();
}

inline void Settle(SceneDriver& scene, int frames = 40) {
    for (int i = 0; i < frames; ++i) {
        scene.Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
}

template <typename T>
T* Up(SceneDriver& scene) {
    for (auto* popup : scene.Coordinator().popupList()) {
        if (auto* typed = dynamic_cast<T*>(popup)) return typed;
    }
    return nullptr;
}

// A tap on the child `name` of `owner` (several dialogs name their buttons alike).
inline bool TapIn(SceneDriver& scene, Component& owner, std::string_view name) {
    auto* object = owner.GetGameObject().FindDescendant(name);
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    auto* canvas = object ? object->GetComponentInParent<Canvas>() : nullptr;
    if (!rect || !canvas || !object->ActiveInHierarchy()) return false;
    const auto corners = rect->GetWorldCorners();
    const Vector2 screen = canvas->RootCanvas().Mapping().ToScreen((corners[0] + corners[2]) * 0.5f);
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Began, screen.x, screen.y});
    Input::PushEvent(PointerEvent{PointerSource::Touch, 0, TouchPhase::Ended, screen.x, screen.y});
    scene.Frames(2);
    return true;
}

}  // namespace SceneServerSteps
