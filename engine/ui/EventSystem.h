#pragma once
// Turns the frame's touches into UI events: the topmost raycast target under a finger (in drawing
// order, so an open dialog's background takes the taps meant for the screen below) gets the
// press; its nearest handler up the tree gets pointer down, up, click and drags, and selection
// moves to what was pressed (an input field takes focus). Runs in the loop's Input phase after
// the InputSystem (construct it after the InputSystem).
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/Vector2.h"
#include "engine/WeakRef.h"

class Graphic;
class Scene;

struct PointerEventData {
    int64_t pointerId = 0;
    Vector2 position;       // screen pixels, y up
    Vector2 delta;
    Vector2 pressPosition;
    WeakRef<GameObject> pointerPress;  // what got the press (the click handler, else the down handler)
    WeakRef<GameObject> pointerDrag;
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData& data) = 0;
    virtual void OnEndDrag(PointerEventData&) {}
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

struct RaycastResult {
    GameObject* gameObject = nullptr;
    const Graphic* graphic = nullptr;
};

class EventSystem {
public:
    explicit EventSystem(MainLoop* loop = MainLoop::Current());
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    [[nodiscard]] static EventSystem* Current();

    float dragThreshold = 10;  // screen pixels before a press becomes a drag

    // The raycast targets under a screen point, topmost first.
    [[nodiscard]] std::vector<RaycastResult> RaycastAll(Vector2 screen, const Scene* scene = nullptr) const;
    [[nodiscard]] GameObject* RaycastTop(Vector2 screen, const Scene* scene = nullptr) const;
    // Whether a finger (or the mouse) is over a raycast target.
    [[nodiscard]] bool IsPointerOverGameObject(int64_t pointerId = 0) const;

    GameObject* CurrentSelectedGameObject() const { return selected.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Handles the touches of this frame; the Input phase calls it.
    void Process();

    // The nearest enabled handler of kind T on `object` or above it.
    template <typename T>
    static T* FindHandler(GameObject* object, GameObject** owner = nullptr);

private:
    struct Pointer {
        PointerEventData data;
        WeakRef<GameObject> hovered;
    };
    Pointer& PointerFor(int64_t id);
    void Hover(Pointer& pointer, GameObject* over);

    EventSystem* previous;
    LoopHook hook;
    std::vector<Pointer> pointers;
    WeakRef<GameObject> selected;
    Vector2 lastHoverPosition;
};

template <typename T>
T* EventSystem::FindHandler(GameObject* object, GameObject** owner) {
    for (GameObject* node = object; node; node = node->Parent()) {
        for (size_t i = 0; i < node->ComponentCount(); ++i) {
            Component* c = node->GetComponentAt(i);
            auto* handler = dynamic_cast<T*>(c);
            if (handler && c->IsActiveAndEnabled()) {
                if (owner) *owner = node;
                return handler;
            }
        }
    }
    return nullptr;
}
