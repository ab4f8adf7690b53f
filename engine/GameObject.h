#pragma once
// A node of the scene tree. A GameObject owns its children and its components; a Scene owns the
// root objects. Objects are created through Scene::CreateObject or CreateChild and go only
// through Destroy; everything else refers to them through plain pointers handed out by the tree
// (valid until the object is destroyed) or through WeakRef.
//
// Lifecycle of a component, in the order the engine calls it:
//   1. OnCreated   once, the first time its object is active in the hierarchy: inside
//                  AddComponent when it already is, else when the object (or an ancestor) is
//                  activated. Inside a CreationBatch (Scene::DeferCreation) it waits until the
//                  batch ends, so a template's children and fields exist by then. Runs even
//                  when the component itself is disabled.
//   2. OnEnabled   right after OnCreated when the component is enabled, and again every time
//                  it becomes enabled and active in the hierarchy.
//   3. OnStart     once, in the first Update phase of the main loop in which it is active and
//                  enabled, before its first OnUpdate (in that same phase).
//   4. OnUpdate    every Update phase while active and enabled. Components of one scene are
//                  called in the order in which they were enabled.
//   5. OnDisabled  whenever it stops being active and enabled (SetEnabled(false), SetActive(false)
//                  of its object or an ancestor), and before it is destroyed.
//   6. OnDestroyed once, in the Destroy phase at the end of the frame in which Destroy was asked
//                  for (or the delay ran out), only when OnCreated ran. Before it, the
//                  component's owned tasks have been dropped; after it the component is deleted
//                  and every WeakRef to it is empty.
// Activation walks the subtree parent first, each object's components in the order they were
// added. Destroying an object disables its whole subtree (parent first), drops the subtree's
// tasks, calls OnDestroyed in the same order, then deletes it. Until its Destroy phase a
// destroyed object stays in the tree and keeps running, so a destroy in the middle of a frame
// takes effect at its end.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"

class Scene;

namespace detail {
// The object whose AddComponent is constructing a component right now.
GameObject*& ConstructingOwner();

// `component` as a T, or null. Whether a component is a T depends only on its concrete type, so
// the answer for each concrete type is kept (a small table per T, one entry per slot, the latest
// type that hashed there) and the frame's many look-ups skip the run-time type search.
template <typename T>
struct ComponentTypeAnswers {
    struct Entry {
        const std::type_info* type = nullptr;
        bool isT = false;
    };
    static constexpr size_t kSlots = 64;
    inline static std::array<Entry, kSlots> entries{};
};

template <typename T>
T* CastComponent(Component* component) {
    const std::type_info& type = typeid(*component);
    auto& entry = ComponentTypeAnswers<T>::entries[(reinterpret_cast<uintptr_t>(&type) >> 4) %
                                                   ComponentTypeAnswers<T>::kSlots];
    if (entry.type != &type) {
        T* cast = dynamic_cast<T*>(component);
        entry = {&type, cast != nullptr};
        return cast;
    }
    if (!entry.isT) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(component);
    } else {
        return dynamic_cast<T*>(component);  // an interface beside Component
    }
}
}  // namespace detail

class GameObject final : public WeakReferable {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- identity
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Scene& GetScene() const { return *scene; }

    // --- tree
    GameObject* Parent() const { return parent; }
    size_t ChildCount() const { return children.size(); }
    GameObject* GetChild(size_t index) const;  // null when out of range
    GameObject& CreateChild(std::string childName);
    // Moves this object under `newParent` (null: a root of the scene), as its last child. With
    // `worldPositionStays` the world position, rotation and scale are kept. Refused (logged)
    // for a parent inside this object's own subtree or in another scene, and while this object
    // is being torn down.
    bool SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);  // clamped to the last place
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by path: child names separated by '/' ("Top/Avatar/Frame"); the first child
    // of that name at each level. Null when any step is missing.
    GameObject* Find(std::string_view path) const;
    // The first descendant of that name, depth first.
    GameObject* FindDescendant(std::string_view childName) const;
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself too

    // --- activity
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Only root objects survive Scene::Reset; a child goes with its root.
    void SetSurvivesSceneReset(bool value);
    bool SurvivesSceneReset() const { return survivesSceneReset; }

    // --- destruction (deferred to the end of the frame, or `delaySeconds` of game time later)
    // (Component::Destroy(object, seconds) is the null-safe form for component code.)
    void Destroy(double delaySeconds = 0);
    bool IsDestroying() const { return destroying; }

    // --- components
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args);
    // The first component of type T (or derived from it), active or not.
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // Calls `visit(T&)` for each of them in the order they were added, without gathering them
    // first (what the frame's walks use).
    template <typename T, typename F>
    void ForEachComponent(F&& visit) const;
    // This object's and its descendants', depth first; inactive objects only when asked.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object's or its nearest ancestor's.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    size_t ComponentCount() const { return components.size(); }
    Component* GetComponentAt(size_t index) const;

    // --- transform: local values relative to the parent; rotation as Euler angles in degrees.
    // World values compose translation, rotation about z and scale down the tree (x and y
    // rotations are kept for drawing but do not turn children).
    const Vector3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& value) { localPosition = value; }
    const Vector3& LocalEulerAngles() const { return localEulerAngles; }
    void SetLocalEulerAngles(const Vector3& value) { localEulerAngles = value; }
    const Vector3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& value) { localScale = value; }
    Vector3 Position() const;
    // Keeps an axis's local value where the parent's scale makes it unreachable (scale 0).
    void SetPosition(const Vector3& world);
    Vector3 EulerAngles() const;
    void SetEulerAngles(const Vector3& world);
    Vector3 LossyScale() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // --- owned tasks: cancelled when the object is destroyed. StartTask is refused (a warning
    // and a cancelled task) once the object's teardown has begun.
    CancellationToken LifetimeToken();
    template <typename F>
    auto StartTask(F&& factory);

private:
    friend class Scene;
    friend class Component;

    GameObject(Scene& scene, std::string name);
    void Adopt(std::unique_ptr<Component> component);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    Scene* scene;
    std::string name;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Vector3 localPosition, localEulerAngles, localScale = Vector3::One();
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool survivesSceneReset = false;
    bool destroying = false;  // Destroy asked for
    bool dying = false;       // being torn down now
    bool tornDown = false;    // callbacks done, waiting to be deleted
    std::optional<CancellationSource> lifetime;
    std::vector<uint64_t> destroyTimers;
};

template <typename T, typename... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    GameObject* saved = std::exchange(detail::ConstructingOwner(), this);
    std::unique_ptr<T> component;
    try {
        component = std::make_unique<T>(std::forward<Args>(args)...);
    } catch (...) {
        detail::ConstructingOwner() = saved;
        throw;
    }
    detail::ConstructingOwner() = saved;
    T& result = *component;
    Adopt(std::move(component));
    return result;
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (auto* t = detail::CastComponent<T>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <typename T, typename F>
void GameObject::ForEachComponent(F&& visit) const {
    // By index: a visit that adds a component leaves the loop valid.
    for (size_t i = 0; i < components.size(); ++i) {
        if (auto* t = detail::CastComponent<T>(components[i].get())) visit(*t);
    }
}

template <typename T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy) return;
    for (const auto& c : components) {
        if (auto* t = detail::CastComponent<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* node = this; node; node = node->parent) {
        if (!includeInactive && !node->activeInHierarchy) continue;
        if (auto* t = node->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <typename F>
auto GameObject::StartTask(F&& factory) {
    return detail::StartOwnedBy(lifetime, dying, "GameObject::StartTask", std::forward<F>(factory));
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
