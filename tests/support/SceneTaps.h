#pragma once
// Scene helpers for worlds against a test server whose dialogs name their children alike: frames
// until something holds, a tap on a child of one owner, and the dialog of a type wherever it
// stands on the list.
#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneDriver.h"

// A finger down and up on the middle of the child `name` of `owner`, over two frames; false
// when it is not shown.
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

// The first dialog of type T on the list, from the bottom; null when none is up.
template <typename T>
T* PopupUp(SceneDriver& scene) {
    for (auto* popup : scene.Coordinator().popupList()) {
        if (auto* typed = dynamic_cast<T*>(popup)) return typed;
    }
    return nullptr;
}

// Frames one at a time, each with a short pause for the server's thread, until `done` holds;
// false when it still does not after `frames`.
inline bool RunFramesUntil(SceneDriver& scene, const std::function<bool()>& done, int frames = 40000) {
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        scene.Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return done();
}
