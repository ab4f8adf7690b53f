#pragma once
// The scene: owns the root GameObjects and drives their lifecycle from the main loop. Start and
// every-frame callbacks run in the loop's Update phase; deferred destroys in its Destroy phase.
// The order of the callbacks is documented in GameObject.h. The main loop outlives its scenes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/WeakRef.h"

class Scene;

// While one is alive, components added to the scene wait for their OnCreated and OnEnabled until
// the outermost batch ends: a template builder creates the whole tree and sets its fields first.
class [[nodiscard]] CreationBatch {
public:
    explicit CreationBatch(Scene& scene);
    ~CreationBatch();
    CreationBatch(const CreationBatch&) = delete;
    CreationBatch& operator=(const CreationBatch&) = delete;

private:
    Scene* scene;
};

class Scene {
public:
    explicit Scene(MainLoop& loop);
    // Destroys every object (their OnDisabled and OnDestroyed run).
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene constructed last and still alive; null when there is none.
    static Scene* Current();
    static Scene& Require();  // Current(), or throws std::logic_error

    MainLoop& Loop() const { return *loop; }

    // A new active object, as the last child of `parent` (null: a new root).
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    size_t RootCount() const { return roots.size(); }
    GameObject* GetRoot(size_t index) const;  // null when out of range
    // A root by name, then the rest of the path below it ("Canvas/Panel_Main").
    GameObject* Find(std::string_view path) const;
    // Every object in the scene, for tests and tools.
    size_t ObjectCount() const;

    // Destroys (at the end of the frame) every root object that does not survive a reset.
    void Reset();
    // Runs the deferred destroys now; the loop does this in its Destroy phase. Does nothing when
    // called from inside a destroy (the running flush picks up the new ones).
    void FlushDestroys();

    CreationBatch DeferCreation() { return CreationBatch(*this); }

private:
    friend class GameObject;
    friend class Component;
    friend class CreationBatch;

    using Doomed = std::variant<WeakRef<GameObject>, WeakRef<Component>>;

    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject& object);
    std::unique_ptr<GameObject> Detach(GameObject& object);

    // Brings a component's callbacks in line with its state: runs OnCreated, OnEnabled or
    // OnDisabled as needed. Safe to call any number of times.
    void Reconcile(Component& component);
    void ReconcileSubtree(GameObject& root);
    void OnComponentAdded(Component& component);
    void QueueDestroy(Doomed doomed);
    void ScheduleDestroy(GameObject& object, double delaySeconds);
    void ScheduleDestroy(Component& component, double delaySeconds);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void TearDown(Component& component);
    void Register(Component& component);
    void Unregister(Component& component);
    void RunUpdate();
    void Compact();
    void EndBatch();

    MainLoop* loop;
    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> updateList;  // enabled components, in the order they were enabled
    size_t updateHoles = 0;
    int updating = 0;
    std::vector<WeakRef<Component>> startQueue;
    std::vector<Doomed> destroyQueue;
    bool flushing = false;
    int batchDepth = 0;
    std::vector<WeakRef<Component>> batchQueue;
    LoopHook updateHook, destroyHook;
};
