/*
 * Finds what lies under a screen point and turns the frame's touches into handler calls.
 * RaycastAll walks the canvases in drawing order and returns hits topmost first; Process takes the
 * first hit, and FindHandler climbs from it to the object that takes each kind of event. Each
 * pointer id has a record, kept between frames, that ties a press to its later moves and release
 * through weak references, so an object destroyed in between is skipped. A new system becomes the
 * current one and remembers the former, which its destructor puts back.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalk.h"
#include "engine/ui/WorldPresses.h"

namespace {
EventSystem*& Installed() {
    static EventSystem* current = nullptr;
    return current;
}

bool Inside(const DrawRect& clip, DrawPoint p) {
    return p.x >= clip.x && p.x <= clip.Right() && p.y >= clip.y && p.y <= clip.Bottom();
}
}  // namespace

EventSystem::EventSystem(MainLoop* loop) : previous(Installed()) {
    Installed() = this;
    // Without a loop nothing is hooked, and the owner has to call Process itself.
    if (loop) hook = loop->AddHook(LoopPhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
    if (Installed() == this) Installed() = previous;
}

EventSystem* EventSystem::Current() { return Installed(); }

namespace {

bool ScaledAway(const GameObject& object) {
    for (const GameObject* node = &object; node; node = node->Parent()) {
        const Vector3& scale = node->LocalScale();
        // Ancestors count too: a zero scale anywhere above flattens the object.
        if (std::abs(scale.x) < 1e-6f || std::abs(scale.y) < 1e-6f) return true;
    }
    return false;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen, const Scene* scene) const {
    auto items = WalkCanvases(scene);
    std::vector<DrawRect> clips;
    struct Candidate {
        const UiItem* item;
        bool clippedOut;
    };
    std::vector<Candidate> candidates;
    DrawPoint at = ToDrawPoint(screen);
    for (const auto& item : items) {
        switch (item.kind) {
            // Clips nest, so they are kept as a stack that the walk's pushes and pops must
            // balance.
            case UiItem::Kind::PushClip: clips.push_back(item.clip); break;
            case UiItem::Kind::PopClip: clips.pop_back(); break;
            case UiItem::Kind::Renderer: break;
            case UiItem::Kind::Graphic: {
                // The point must lie inside every clip open at this moment of the walk. The answer
                // is stored now because the stack will have changed by the time the candidates are
                // tested.
                bool out = std::any_of(clips.begin(), clips.end(), [&](const DrawRect& c) { return !Inside(c, at); });
                candidates.push_back({&item, out});
                break;
            }
        }
    }
    std::vector<RaycastResult> hits;
    // Backwards through the drawing order: what was drawn last is on top and comes first.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        const Graphic* graphic = it->item->graphic;
        if (it->clippedOut || !graphic->raycastTarget) continue;
        GameObject& object = graphic->GetGameObject();
        if (!CanvasGroup::AllowsRaycasts(object)) continue;
        // With a camera, the screen point is carried to the plane the root canvas stands on; an
        // overlay canvas has no depth.
        float depth = it->item->mapping.camera ? it->item->canvas->RootCanvasPlane() : 0;
        Vector3 local = object.InverseTransformPoint(it->item->mapping.ToWorld(screen, depth));
        // A graphic scaled to nothing on an axis covers no point.
        if (ScaledAway(object)) continue;
        if (graphic->Contains(local.XY())) hits.push_back({&object, graphic});
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 screen, const Scene* scene) const {
    auto hits = RaycastAll(screen, scene);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::IsPointerOverGameObject(int64_t pointerId) const {
    auto* input = InputSystem::Current();
    Vector2 at = input ? input->MousePosition() : Vector2::Zero();
    if (input) {
        // A touch with this id takes precedence; the mouse position is the fallback.
        if (const Touch* t = input->FindTouch(pointerId)) at = t->position;
    }
    return RaycastTop(at) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected.Get();
    if (old == object) return;
    // Stored before the callbacks run. An InputField losing focus checks in EndEdit whether it is
    // still selected, and would otherwise clear the selection being made here.
    selected = WeakRef<GameObject>(object);
    if (old) {
        if (auto* handler = FindHandler<ISelectHandler>(old)) handler->OnDeselect();
    }
    if (object) {
        if (auto* handler = FindHandler<ISelectHandler>(object)) handler->OnSelect();
    }
}

EventSystem::Pointer& EventSystem::PointerFor(int64_t id) {
    for (auto& p : pointers) {
        if (p.data.pointerId == id) return p;
    }
    // Records are not removed, so a returning id finds its old one. Adding one may move the
    // others, which ends the life of references returned earlier.
    pointers.push_back({});
    pointers.back().data.pointerId = id;
    return pointers.back();
}

void EventSystem::Hover(Pointer& pointer, GameObject* over) {
    GameObject* old = pointer.hovered.Get();
    if (old == over) return;
    // Updated before the callbacks, so they already see the new state.
    pointer.hovered = WeakRef<GameObject>(over);
    if (old) {
        if (auto* h = FindHandler<IPointerExitHandler>(old)) h->OnPointerExit(pointer.data);
    }
    if (over) {
        if (auto* h = FindHandler<IPointerEnterHandler>(over)) h->OnPointerEnter(pointer.data);
    }
}

void EventSystem::Process() {
    auto* input = InputSystem::Current();
    if (!input) return;
    for (const Touch& touch : input->Touches()) {
        Pointer& pointer = PointerFor(touch.fingerId);
        PointerEventData& data = pointer.data;
        data.delta = touch.position - data.position;
        data.position = touch.position;
        switch (touch.phase) {
            case TouchPhase::Began: {
                GameObject* hit = RaycastTop(touch.position);
                Hover(pointer, hit);
                data.pressPosition = touch.position;
                // Replaces the delta computed above, which was measured from wherever this pointer
                // was last seen.
                data.delta = Vector2::Zero();
                data.dragging = false;
                data.eligibleForClick = true;
                GameObject* pressed = nullptr;
                if (auto* down = FindHandler<IPointerDownHandler>(hit, &pressed)) down->OnPointerDown(data);
                GameObject* clickOwner = nullptr;
                // A click handler takes over as the pressed object, because the release compares
                // its own click owner with it. Without one, the down handler's object stays.
                if (FindHandler<IPointerClickHandler>(hit, &clickOwner)) pressed = clickOwner;
                data.pointerPress = WeakRef<GameObject>(pressed);
                GameObject* dragOwner = nullptr;
                FindHandler<IDragHandler>(hit, &dragOwner);
                data.pointerDrag = WeakRef<GameObject>(dragOwner);
                GameObject* selectOwner = nullptr;
                FindHandler<ISelectHandler>(hit, &selectOwner);
                // The owner is null when nothing selectable was hit, so a press elsewhere clears
                // the selection and ends an input field's edit.
                SetSelectedGameObject(selectOwner);
                (void)WorldPresses::Press(touch.position);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                GameObject* drag = data.pointerDrag.Get();
                if (!drag) break;
                auto* handler = FindHandler<IDragHandler>(drag);
                if (!handler) break;
                // Measured from the press, not from the last frame, so slow drags add up. With a
                // threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away
                // and starts the drag.
                if (!data.dragging && Vector2::Distance(data.position, data.pressPosition) >= dragThreshold) {
                    data.dragging = true;
                    // Once dragged, the press can't become a click, even if the finger returns to
                    // where it began.
                    data.eligibleForClick = false;
                    handler->OnBeginDrag(data);
                }
                // The frame that starts a drag by moving sends OnBeginDrag and then OnDrag; a
                // resting finger sends no OnDrag.
                if (data.dragging && touch.phase == TouchPhase::Moved) handler->OnDrag(data);
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                GameObject* pressed = data.pointerPress.Get();
                if (pressed) {
                    // Sent on cancel as well, so that a pressed control hears that the press is
                    // over.
                    if (auto* up = FindHandler<IPointerUpHandler>(pressed)) up->OnPointerUp(data);
                }
                if (touch.phase == TouchPhase::Ended && data.eligibleForClick && pressed) {
                    // Looks again at what is under the finger: sliding off to another click owner
                    // before letting go gives no click.
                    GameObject* hit = RaycastTop(touch.position);
                    GameObject* clickOwner = nullptr;
                    auto* click = FindHandler<IPointerClickHandler>(hit, &clickOwner);
                    if (click && clickOwner == pressed) click->OnPointerClick(data);
                }
                if (data.dragging) {
                    if (GameObject* drag = data.pointerDrag.Get()) {
                        if (auto* handler = FindHandler<IDragHandler>(drag)) handler->OnEndDrag(data);
                    }
                }
                data.pointerPress.Reset();
                data.pointerDrag.Reset();
                data.dragging = false;
                // A lifted finger is over nothing, whereas other pointer sources stay where they
                // are and keep hovering.
                if (touch.source == PointerSource::Touch) Hover(pointer, nullptr);
                break;
            }
        }
    }
    // The mouse with no button held still hovers (the highlighted colour of buttons).
    if (!input->FindTouch(0) && input->MousePosition() != lastHoverPosition) {
        // Remembered so that a resting mouse causes no raycast each frame.
        lastHoverPosition = input->MousePosition();
        Hover(PointerFor(0), RaycastTop(lastHoverPosition));
    }
}
