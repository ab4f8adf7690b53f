/*
 * Queues pushed events and turns them into per-frame state. BeginFrame clears what belonged to the
 * last frame, applies queued events in order until one has to wait, then runs the Escape
 * listeners. The static Input calls forward to the installed InputSystem, or give empty results
 * without one. Installed systems form a chain through previous: a new one goes on top, and ending
 * the top one brings back the one below.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/Console.h"

namespace {
InputSystem*& Installed() {
    static InputSystem* current = nullptr;
    return current;
}

template <typename T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

InputSystem::InputSystem(MainLoop* loop) : previous(Installed()) {
    Installed() = this;
    if (loop) hook = loop->AddHook(LoopPhase::Input, [this] { BeginFrame(); });
}

InputSystem::~InputSystem() {
    // previous is a plain pointer, so nested systems have to end in reverse order of creation.
    if (Installed() == this) Installed() = previous;
}

InputSystem* InputSystem::Current() { return Installed(); }

void InputSystem::PushEvent(InputEvent event) { queue.push_back(std::move(event)); }

const Touch* InputSystem::FindTouch(int64_t fingerId) const {
    for (const auto& t : touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

bool InputSystem::GetKey(KeyCode key) const { return Contains(held, key); }
bool InputSystem::GetKeyDown(KeyCode key) const { return Contains(pressed, key); }
bool InputSystem::GetKeyUp(KeyCode key) const { return Contains(released, key); }

void InputSystem::BeginFrame() {
    // Finished touches stayed visible for one frame and go now; the others count as Stationary
    // until an event says otherwise.
    std::erase_if(touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::Zero();
    }
    changedThisFrame.clear();
    pressed.clear();
    released.clear();
    keyPresses.clear();
    textInput.clear();
    escapePressed = false;

    while (!queue.empty()) {
        bool applied = std::visit(
            [this](auto& event) {
                using E = std::decay_t<decltype(event)>;
                if constexpr (std::is_same_v<E, PointerEvent>) {
                    return Apply(event);
                } else if constexpr (std::is_same_v<E, HoverEvent>) {
                    mousePosition = {event.x, event.y};
                } else if constexpr (std::is_same_v<E, KeyEvent>) {
                    Apply(event);
                } else {
                    // Moving out of the queued event is fine because text is never refused: the
                    // element is popped right after.
                    textInput.push_back(std::move(event));
                }
                return true;
            },
            queue.front());
        // The refused event stays at the front and holds back those behind it, which keeps the
        // push order. It goes through first in the next frame, when changedThisFrame is empty and
        // ended touches are gone.
        if (!applied) break;
        queue.pop_front();
    }

    if (escapePressed) {
        // A listener may add or remove listeners; run over a copy of the ids.
        std::vector<uint64_t> ids;
        for (const auto& l : escapeListeners) ids.push_back(l.id);
        for (uint64_t id : ids) {
            // Looked up again by id, since an earlier callback may have removed this listener or
            // shifted the vector.
            auto it = std::find_if(escapeListeners.begin(), escapeListeners.end(),
                                   [id](const EscapeListener& l) { return l.id == id; });
            if (it == escapeListeners.end()) continue;
            // The copy keeps the function alive if the listener removes itself while running.
            auto callback = it->callback;
            callback();
        }
    }
}

bool InputSystem::Apply(const PointerEvent& event) {
    Vector2 at{event.x, event.y};
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == event.pointerId; });
    bool changed = Contains(changedThisFrame, event.pointerId);
    switch (event.phase) {
        case TouchPhase::Began:
            // An id reused right after its Ended waits here, so the game sees the end of the first
            // touch.
            if (changed) return false;
            if (it != touches.end()) {
                // The end of the earlier touch never arrived: this one replaces it.
                *it = Touch{event.pointerId, at, Vector2::Zero(), TouchPhase::Began, event.source};
            } else {
                touches.push_back(Touch{event.pointerId, at, Vector2::Zero(), TouchPhase::Began, event.source});
            }
            changedThisFrame.push_back(event.pointerId);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (it == touches.end()) break;  // a move with no finger down
            // The ended touch keeps its final position for this frame; by the next it is gone, and
            // the move only updates mousePosition.
            if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return false;
            // Adds up over several moves in one frame: x going from 10 to 15 to 12 leaves a delta
            // of 2.
            it->deltaPosition += at - it->position;
            it->position = at;
            // A touch that began in this frame stays Began even when it moves, so its start is not
            // hidden.
            if (it->phase != TouchPhase::Began && event.phase == TouchPhase::Moved) it->phase = TouchPhase::Moved;
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (it == touches.end()) break;
            if (changed) return false;
            it->deltaPosition += at - it->position;
            it->position = at;
            it->phase = event.phase;
            changedThisFrame.push_back(event.pointerId);
            break;
    }
    mousePosition = at;
    return true;
}

void InputSystem::Apply(const KeyEvent& event) {
    if (event.down) {
        keyPresses.push_back(event);
        // Repeats go to KeyPresses alone, so holding a key gives one GetKeyDown and does not run
        // the Escape listeners again.
        if (event.repeat) return;
        if (!Contains(held, event.key)) held.push_back(event.key);
        pressed.push_back(event.key);
        if (event.key == KeyCode::Escape) escapePressed = true;
    } else {
        // Keys do not wait as touches do: a press and release in one frame show in both GetKeyDown
        // and GetKeyUp, while GetKey is already false.
        std::erase(held, event.key);
        released.push_back(event.key);
    }
}

uint64_t InputSystem::AddEscapeListener(std::function<void()> listener) {
    uint64_t id = nextListenerId++;
    escapeListeners.push_back({id, std::move(listener)});
    return id;
}

void InputSystem::RemoveEscapeListener(uint64_t id) {
    // Ids count up and are not reused, so removing one twice does nothing.
    std::erase_if(escapeListeners, [id](const EscapeListener& l) { return l.id == id; });
}

namespace {
// Input::Touches returns a reference, so the case without a system needs a list that outlives the
// call.
const std::vector<Touch>& NoTouches() {
    static const std::vector<Touch> none;
    return none;
}
}  // namespace

int Input::TouchCount() { return static_cast<int>(Touches().size()); }

Touch Input::GetTouch(int index) {
    const auto& all = Touches();
    if (index < 0 || static_cast<size_t>(index) >= all.size()) return {};
    return all[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    auto* system = InputSystem::Current();
    return system ? system->Touches() : NoTouches();
}

bool Input::GetKey(KeyCode key) {
    auto* system = InputSystem::Current();
    return system && system->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* system = InputSystem::Current();
    return system && system->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* system = InputSystem::Current();
    return system && system->GetKeyUp(key);
}

Vector2 Input::MousePosition() {
    auto* system = InputSystem::Current();
    return system ? system->MousePosition() : Vector2::Zero();
}

void Input::PushEvent(InputEvent event) {
    if (auto* system = InputSystem::Current()) {
        system->PushEvent(std::move(event));
        return;
    }
    Console::Warning("Input: an event arrived with no input system installed; dropped");
}
