/*
 * Carries a screen press through the main camera to one collider and calls the mouse-down handlers
 * on its object. A collider without active handlers still ends the search, so the press isn't
 * passed to another one.
 */
#include "engine/ui/WorldPresses.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/WeakRef.h"
#include "engine/world/Camera.h"
#include "engine/world/MouseDownHandler.h"
#include "engine/world/Physics2D.h"

bool WorldPresses::Press(Vector2 screen) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    BoxCollider2D* collider = Physics2D::OverlapPoint({world.x, world.y});
    if (!collider) return false;
    GameObject& object = collider->GetGameObject();
    // Handlers may destroy components or the object itself: collect them first, each weakly.
    std::vector<WeakRef<Component>> handlers;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        if (component && component->IsActiveAndEnabled() && dynamic_cast<IMouseDownHandler*>(component)) {
            handlers.emplace_back(component);
        }
    }
    for (auto& handler : handlers) {
        // An earlier handler may have destroyed this component; the weak reference then gives null
        // and the call is skipped.
        if (auto* component = handler.Get()) dynamic_cast<IMouseDownHandler*>(component)->OnMouseDown();
    }
    return !handlers.empty();
}
