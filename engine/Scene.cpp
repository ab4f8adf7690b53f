/*
 * Owns a forest of game objects and turns changes of their flags into component callbacks. State
 * changes go through Reconcile, which compares the wanted state with what has already been called,
 * so repeating it does no harm. Enabling a component puts it in the update list and, until it has
 * started, in the start queue; the Update hook drains the queue and then walks the list. Destroys
 * gather in a queue that the Destroy hook flushes: a subtree is disabled, its tokens are
 * cancelled, OnDestroyed runs, and then it is freed. Callbacks may change the tree, so the loops
 * around them keep weak references or re-read their slots.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Console.h"

namespace {

// A scene is added when constructed and erased when destroyed, so the last entry is the newest one
// still alive.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

// A callback that throws is logged and the frame goes on, as for any other component.
void Call(Component& component, void (Component::*callback)(), const char* what) {
    // Only std::exception is caught. Anything else thrown passes on to the caller; FlushDestroys
    // resets its flag for that case.
    try {
        (component.*callback)();
    } catch (const std::exception& error) {
        Console::Write(ConsoleChannel::Exception, "\"" + component.GetGameObject().Name() + "\" " + what +
                                                      " threw: " + error.what());
    }
}

void CancelSource(std::optional<CancellationSource>& source) {
    if (source && !source->IsCancellationRequested()) source->Cancel();
}

}  // namespace

// Batches nest by counting: an inner one raises the depth from 1 to 2, and the queue is drained
// only when the count is back at 0. The batch keeps a plain pointer, so the scene must outlive it.
CreationBatch::CreationBatch(Scene& scene) : scene(&scene) { ++scene.batchDepth; }

CreationBatch::~CreationBatch() { scene->EndBatch(); }

Scene::Scene(MainLoop& loop) : loop(&loop) {
    updateHook = loop.AddHook(LoopPhase::Update, [this] { RunUpdate(); });
    destroyHook = loop.AddHook(LoopPhase::Destroy, [this] { FlushDestroys(); });
    LiveScenes().push_back(this);
}

Scene::~Scene() {
    // The hooks capture this, so they go first: the loop must not call into a scene that is being
    // torn down.
    updateHook.Reset();
    destroyHook.Reset();
    // With this set, a FlushDestroys called from a callback returns at once instead of destroying
    // objects in the middle of the loop below.
    flushing = true;
    while (!roots.empty()) {
        // The front is read anew each round, because DestroyObjectNow takes the root out of the
        // vector and callbacks may have added others.
        GameObject& root = *roots.front();
        if (root.tornDown) break;  // created while tearing down: goes without callbacks below
        DestroyObjectNow(root);
    }
    roots.clear();
    // Until here the scene stays listed, so callbacks run by the loop above can still find it
    // through Current().
    std::erase(LiveScenes(), this);
}

Scene* Scene::Current() { return LiveScenes().empty() ? nullptr : LiveScenes().back(); }

Scene& Scene::Require() {
    if (Scene* scene = Current()) return *scene;
    throw std::logic_error("no scene: create a Scene before creating objects");
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent && parent->scene != this) throw std::logic_error("CreateObject: the parent belongs to another scene");
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    // The parent must be set before SiblingsOf is called, which picks the list from it. An object
    // made under an inactive parent starts inactive in the hierarchy.
    object->parent = parent;
    object->activeInHierarchy = parent ? parent->activeInHierarchy : true;
    GameObject& created = *object;
    SiblingsOf(created).push_back(std::move(object));
    return created;
}

GameObject* Scene::GetRoot(size_t index) const { return index < roots.size() ? roots[index].get() : nullptr; }

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& root : roots) {
        if (root->Name() != first) continue;
        // "Canvas" and "Canvas/" both give the root itself; "Canvas/Panel_Main" searches for
        // "Panel_Main" below it.
        if (slash == std::string_view::npos || slash + 1 == path.size()) return root.get();
        return root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

size_t Scene::ObjectCount() const {
    size_t count = 0;
    std::vector<const GameObject*> pending;
    for (const auto& root : roots) pending.push_back(root.get());
    while (!pending.empty()) {
        const GameObject* node = pending.back();
        pending.pop_back();
        ++count;
        for (const auto& child : node->children) pending.push_back(child.get());
    }
    return count;
}

void Scene::Reset() {
    // The roots are collected first, so the second loop relies neither on the vector staying
    // unchanged nor on each object still being alive.
    std::vector<WeakRef<GameObject>> doomed;
    for (const auto& root : roots) {
        if (!root->survivesSceneReset) doomed.emplace_back(root.get());
    }
    for (auto& root : doomed) {
        if (auto* object = root.Get()) object->Destroy();
    }
}

std::vector<std::unique_ptr<GameObject>>& Scene::SiblingsOf(GameObject& object) {
    return object.parent ? object.parent->children : roots;
}

// The object must still be in its sibling list. Ownership passes to the caller, so the object
// lives as long as the returned pointer; the siblings keep their order.
std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
    auto& siblings = SiblingsOf(object);
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    return owned;
}

// --- lifecycle -------------------------------------------------------------------------------

void Scene::Reconcile(Component& component) {
    if (component.destroyedCalled) return;
    WeakRef<Component> self(component);
    const GameObject& object = *component.gameObject;
    // A lambda rather than a value, because OnCreated may change these flags and they are looked
    // at again after it.
    auto live = [&] { return object.activeInHierarchy && !object.dying && !component.dying; };
    if (!component.created) {
        // A component that has never been live waits here for its OnCreated. If it is destroyed
        // before that, it gets no OnDestroyed either.
        if (!live()) return;
        // Only components not yet created wait for the batch. One that is queued twice does no
        // harm, as the second Reconcile finds nothing left to do.
        if (batchDepth > 0) {
            batchQueue.push_back(self);
            return;
        }
        // Set before the call, so a Reconcile from inside OnCreated cannot run it a second time.
        component.created = true;
        Call(component, &Component::OnCreated, "OnCreated");
        if (!self) return;
    }
    // Read after OnCreated: a component that switches itself off there gets no OnEnabled.
    bool shouldBeEnabled = component.enabled && live();
    if (shouldBeEnabled && !component.enabledCalled) {
        component.enabledCalled = true;
        // A token asked for while disabled came out cancelled; this period gets a fresh one.
        if (component.enabledLifetime && component.enabledLifetime->IsCancellationRequested()) {
            component.enabledLifetime.reset();
        }
        // Registered before OnEnabled runs, so a callback that disables the component at once
        // finds a slot to clear. Enabling twice before the first start queues it twice; RunUpdate
        // skips the second entry because it has started by then.
        Register(component);
        if (!component.started) startQueue.push_back(self);
        Call(component, &Component::OnEnabled, "OnEnabled");
    } else if (!shouldBeEnabled && component.enabledCalled) {
        component.enabledCalled = false;
        Unregister(component);
        // Routines of the enabled period stop before OnDisabled runs.
        if (component.enabledLifetime) {
            // Moved out and cleared before Cancel, so whatever the cancellation sets off can
            // change the component without touching the source in use. The check of self below
            // covers the case that the component is gone afterwards.
            CancellationSource period = std::move(*component.enabledLifetime);
            component.enabledLifetime.reset();
            period.Cancel();
        }
        if (self) Call(component, &Component::OnDisabled, "OnDisabled");
    }
}

void Scene::ReconcileSubtree(GameObject& root) {
    // Settle every flag of the subtree first, then run the callbacks in tree order: a callback
    // may change the tree, and each Reconcile looks at the state as it is by then.
    std::vector<WeakRef<Component>> affected;
    auto settle = [&](auto& self, GameObject& node, bool parentActive) -> void {
        bool active = node.activeSelf && parentActive;
        // A child whose effective state is unchanged has nothing changed below it, so its branch
        // is skipped. For example, a child switched off by itself stays inactive when its parent
        // is switched off. The root is exempt: its own components are reconciled in either case.
        if (active == node.activeInHierarchy && &node != &root) return;
        node.activeInHierarchy = active;
        for (auto& c : node.components) affected.emplace_back(c.get());
        for (auto& child : node.children) self(self, *child, active);
    };
    settle(settle, root, root.parent ? root.parent->activeInHierarchy : true);
    for (auto& c : affected) {
        if (auto* component = c.Get()) Reconcile(*component);
    }
}

void Scene::OnComponentAdded(Component& component) {
    // Marking the newcomer as dying keeps live() false, so a component added to an object under
    // destruction gets no callbacks.
    if (component.gameObject->dying) component.dying = true;
    Reconcile(component);
}

void Scene::EndBatch() {
    if (--batchDepth > 0) return;
    while (!batchQueue.empty()) {
        // The queue is moved out before it is walked, since a callback may open a batch of its own
        // that fills and drains batchQueue meanwhile.
        auto queued = std::move(batchQueue);
        batchQueue.clear();
        for (auto& c : queued) {
            if (auto* component = c.Get()) Reconcile(*component);
        }
    }
}

void Scene::Register(Component& component) {
    component.updateIndex = updateList.size();
    updateList.push_back(&component);
}

void Scene::Unregister(Component& component) {
    if (component.updateIndex >= updateList.size()) return;
    // The slot becomes a hole instead of being erased, so the indexes of other components and a
    // running update walk stay valid.
    updateList[component.updateIndex] = nullptr;
    component.updateIndex = std::numeric_limits<size_t>::max();
    ++updateHoles;
    // With 100 slots this waits for 65 holes, with 200 slots for 101. It must not happen during an
    // update, where it would shift slots under the walk.
    if (updating == 0 && updateHoles > 64 && updateHoles * 2 > updateList.size()) Compact();
}

void Scene::Compact() {
    size_t kept = 0;
    for (Component* c : updateList) {
        if (!c) continue;
        c->updateIndex = kept;
        updateList[kept++] = c;
    }
    updateList.resize(kept);
    updateHoles = 0;
}

void Scene::RunUpdate() {
    // OnStart may enable further components; the outer loop repeats until none are queued, so
    // those start in this frame too.
    while (!startQueue.empty()) {
        auto starting = std::move(startQueue);
        startQueue.clear();
        for (auto& c : starting) {
            Component* component = c.Get();
            // An entry disabled before its start is dropped here; enabling the component again
            // queues it anew.
            if (!component || component->started || !component->enabledCalled) continue;
            component->started = true;
            Call(*component, &Component::OnStart, "OnStart");
        }
    }
    // Components enabled from here on get their first frame in the next Update phase.
    ++updating;
    size_t count = updateList.size();
    // Walks by index because OnUpdate may append and reallocate the list. Each slot is read just
    // before its call, so a component disabled earlier in this walk shows as null.
    for (size_t i = 0; i < count; ++i) {
        Component* component = updateList[i];
        if (component && component->started) Call(*component, &Component::OnUpdate, "OnUpdate");
    }
    --updating;
    if (updateHoles > 0) Compact();
}

// --- destruction -----------------------------------------------------------------------------

void Scene::QueueDestroy(Doomed doomed) { destroyQueue.push_back(std::move(doomed)); }

void Scene::ScheduleDestroy(GameObject& object, double delaySeconds) {
    if (object.destroying || object.dying) return;
    if (delaySeconds > 0) {
        WeakRef<GameObject> target(object);
        // The destroying flag stays clear while a timer runs, so an earlier or immediate destroy
        // can still be asked for. A timer that fires after the object is gone does nothing.
        object.destroyTimers.push_back(loop->Schedule(delaySeconds, TimeKind::Game, [target] {
            if (auto* o = target.Get()) o->Destroy();
        }));
        return;
    }
    object.destroying = true;
    QueueDestroy(WeakRef<GameObject>(object));
}

void Scene::ScheduleDestroy(Component& component, double delaySeconds) {
    if (component.destroying || component.dying) return;
    if (delaySeconds > 0) {
        WeakRef<Component> target(component);
        component.destroyTimers.push_back(loop->Schedule(delaySeconds, TimeKind::Game, [target] {
            if (auto* c = target.Get()) Component::Destroy(c);
        }));
        return;
    }
    component.destroying = true;
    QueueDestroy(WeakRef<Component>(component));
}

void Scene::FlushDestroys() {
    if (flushing) return;
    flushing = true;
    try {
        // Destroys queued by the callbacks of one batch run in the next round of this loop, within
        // the same flush.
        while (!destroyQueue.empty()) {
            auto batch = std::move(destroyQueue);
            destroyQueue.clear();
            for (auto& doomed : batch) {
                if (auto* object = std::get_if<WeakRef<GameObject>>(&doomed)) {
                    // The object may already be gone, for instance because its parent came earlier
                    // in the batch.
                    if (auto* o = object->Get()) DestroyObjectNow(*o);
                } else if (auto* c = std::get<WeakRef<Component>>(doomed).Get()) {
                    DestroyComponentNow(*c);
                }
            }
        }
    } catch (...) {
        // Left set, the flag would make each later flush return without doing anything.
        flushing = false;
        throw;
    }
    flushing = false;
}

void Scene::TearDown(Component& component) {
    component.dying = true;
    component.destroying = true;
    Reconcile(component);  // OnDisabled when it was enabled
}

namespace {
// Drops what an object or component owns: its pending delayed destroys and its tasks.
void CancelOwned(MainLoop* loop, std::vector<uint64_t>& timers, std::optional<CancellationSource>& lifetime) {
    // The ids mean something only to the loop that issued them. When another loop is current they
    // are left alone, and a late timer finds its weak reference empty.
    if (MainLoop::Current() == loop) {
        for (uint64_t timer : timers) loop->CancelTimer(timer);
    }
    timers.clear();
    CancelSource(lifetime);
}
}  // namespace

void Scene::DestroyComponentNow(Component& component) {
    WeakRef<Component> self(component);
    TearDown(component);
    if (!self) return;
    CancelOwned(loop, component.destroyTimers, component.lifetime);
    CancelSource(component.enabledLifetime);
    if (component.created && !component.destroyedCalled) {
        component.destroyedCalled = true;
        Call(component, &Component::OnDestroyed, "OnDestroyed");
    }
    if (!self) return;
    auto& list = component.gameObject->components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it == list.end()) return;
    // Taken out of the list before it is freed, so the list is already consistent when the
    // destructor runs at the end of the function.
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
}

void Scene::DestroyObjectNow(GameObject& object) {
    WeakRef<GameObject> self(object);
    // Callbacks may add children or components to what is being destroyed: repeat until every
    // node of the subtree has been torn down.
    while (self) {
        std::vector<WeakRef<GameObject>> nodes;
        auto collect = [&](auto& recurse, GameObject& node) -> void {
            if (!node.tornDown) nodes.emplace_back(node);
            for (auto& child : node.children) recurse(recurse, *child);
        };
        collect(collect, object);
        if (nodes.empty()) break;
        // A snapshot of weak references, because callbacks may add or remove components while the
        // list is being walked.
        auto componentsOf = [](GameObject& node) {
            std::vector<WeakRef<Component>> list;
            for (auto& c : node.components) list.emplace_back(c.get());
            return list;
        };
        // The whole subtree is marked before any callback runs, so an OnDisabled cannot bring
        // another part of it back to life.
        for (auto& n : nodes) {
            if (auto* node = n.Get()) {
                node->dying = true;
                node->destroying = true;
            }
        }
        for (auto& n : nodes) {
            if (auto* node = n.Get()) {
                for (auto& c : componentsOf(*node)) {
                    if (auto* component = c.Get()) TearDown(*component);
                }
            }
        }
        // Separate passes keep the order across the subtree: each OnDisabled of this round comes
        // before the cancellations, and those come before the first OnDestroyed.
        for (auto& n : nodes) {
            auto* node = n.Get();
            if (!node) continue;
            CancelOwned(loop, node->destroyTimers, node->lifetime);
            for (auto& c : componentsOf(*node)) {
                if (auto* component = c.Get()) {
                    CancelOwned(loop, component->destroyTimers, component->lifetime);
                    CancelSource(component->enabledLifetime);
                }
            }
        }
        for (auto& n : nodes) {
            auto* node = n.Get();
            if (!node) continue;
            for (auto& c : componentsOf(*node)) {
                auto* component = c.Get();
                if (!component || !component->created || component->destroyedCalled) continue;
                component->destroyedCalled = true;
                Call(*component, &Component::OnDestroyed, "OnDestroyed");
            }
            // Looked up again, because an OnDestroyed may have freed the node.
            if ((node = n.Get())) node->tornDown = true;
        }
    }
    if (!self) return;
    std::unique_ptr<GameObject> owned = Detach(object);
}
