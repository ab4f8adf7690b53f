/*
 * Runs a Scene on a MainLoop with a virtual clock, frame by frame, and checks what components and
 * tasks did against exact expectations. The tests share a fixture whose log gathers the callbacks
 * noted by Recorder components; it is compared whole, so a missing, extra or reordered callback
 * fails. Creation and activation call back at once, while destruction waits for a frame to run,
 * which is why the tests run frames before looking for its effects. Refusals and thrown exceptions
 * are read from a ConsoleCapture made before the step that logs them.
 */
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Console.h"

namespace {

using Log = std::vector<std::string>;

// Records every lifecycle callback as "<object>.<callback>".
class Recorder : public Component {
public:
    // A null log makes the recorder silent. The tag replaces the object's name in the entries,
    // which tells apart two recorders on one object.
    explicit Recorder(Log* log, std::string tag = {}) : log(log), tag(std::move(tag)) {}
    std::function<void()> onUpdate;

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        // Noted before the hook runs, so whatever the hook creates or destroys is logged after
        // this update.
        Note("update");
        if (onUpdate) onUpdate();
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const char* what) {
        if (log) log->push_back((tag.empty() ? GetGameObject().Name() : tag) + "." + what);
    }
    Log* log;
    std::string tag;
};

struct SceneFixture : ::testing::Test {
    // The scene is built on the loop, so the loop must be declared first; members are destroyed in
    // reverse, so the scene also goes while the loop and the log still exist.
    SceneFixture() : loop(std::make_unique<VirtualClock>()), scene(loop) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    Log log;  // before the scene: its teardown still records
    MainLoop loop;
    Scene scene;
};

TEST_F(SceneFixture, LifecycleRunsInItsDocumentedOrder) {
    auto& a = scene.CreateObject("a");
    a.AddComponent<Recorder>(&log);
    // Adding to an active object creates and enables the component at once; its start waits for
    // the first frame and is not repeated in the second.
    EXPECT_EQ(log, (Log{"a.created", "a.enabled"}));
    Frames(2);
    EXPECT_EQ(log, (Log{"a.created", "a.enabled", "a.start", "a.update", "a.update"}));

    log.clear();
    // The frame run while inactive adds no update, and activating again gives only "enabled":
    // created and start happen once in a component's life.
    a.SetActive(false);
    Frames(1);
    a.SetActive(true);
    Frames(1);
    a.Destroy();
    // Destroy alone has logged nothing yet. The next frame still updates the object and tears it
    // down afterwards.
    EXPECT_EQ(log, (Log{"a.disabled", "a.enabled", "a.update"}));
    Frames(1);
    EXPECT_EQ(log, (Log{"a.disabled", "a.enabled", "a.update", "a.update", "a.disabled", "a.destroyed"}));
}

TEST_F(SceneFixture, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    auto& parent = scene.CreateObject("parent");
    parent.SetActive(false);
    auto& child = parent.CreateChild("child");
    auto& recorder = child.AddComponent<Recorder>(&log);
    Frames(1);
    // Under an inactive parent even "created" is held back, although the child's own active flag
    // is set.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(parent.GetComponentInChildren<Recorder>(true), &recorder);
    EXPECT_EQ(child.GetComponent<Recorder>(), &recorder);  // found on an inactive object too

    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(log, (Log{"child.created", "child.enabled", "child.start", "child.update"}));
}

TEST_F(SceneFixture, DestroyInTheMiddleOfAFrameTakesEffectAtItsEnd) {
    auto& victim = scene.CreateObject("victim");
    victim.AddComponent<Recorder>(&log);
    auto& killer = scene.CreateObject("killer");
    auto& k = killer.AddComponent<Recorder>(&log);
    WeakRef<GameObject> weak(victim);
    bool aliveAfterDestroy = false;
    k.onUpdate = [&] {
        if (!weak) return;
        weak->Destroy();
        // Read inside the same update that asked for the destruction: the victim must still be
        // alive and findable by name until the frame ends.
        aliveAfterDestroy = weak.IsAlive() && scene.Find("victim") != nullptr;
    };
    Frames(1);
    EXPECT_TRUE(aliveAfterDestroy);
    EXPECT_FALSE(weak);
    EXPECT_EQ(scene.Find("victim"), nullptr);
    // The victim ran its whole frame (it updated before the killer), then went at the end.
    EXPECT_EQ(log, (Log{"victim.created", "victim.enabled", "killer.created", "killer.enabled", "victim.start",
                        "killer.start", "victim.update", "killer.update", "victim.disabled", "victim.destroyed"}));
}

TEST_F(SceneFixture, DestroyAfterSecondsWaitsGameTime) {
    auto& obj = scene.CreateObject("timed");
    WeakRef<GameObject> weak(obj);
    obj.Destroy(0.5);
    Frames(30);  // the 30th frame starts at 29/60 s
    EXPECT_TRUE(weak);
    // The 31st frame starts at 30/60 = 0.5 s, when the delay has run out, so the object is gone
    // once that frame is over.
    Frames(1);
    EXPECT_FALSE(weak);
    // The timed destruction leaves nothing queued in the loop.
    EXPECT_EQ(loop.PendingWork(), 0u);
}

// The coroutine keeps its own copy of the pointer, so it doesn't depend on the lambda that started
// it; the counter itself must outlive the task.
Task<void> WaitAndCount(int* resumed) {
    co_await Delay(1.0);
    ++*resumed;  // must never run once the owner is gone
}

TEST_F(SceneFixture, TaskOwnedByADestroyedObjectNeverResumes) {
    auto& owner = scene.CreateObject("owner");
    auto& component = owner.AddComponent<Recorder>(&log);
    int resumed = 0;
    auto objectTask = owner.StartTask([&] { return WaitAndCount(&resumed); });
    auto componentTask = component.StartTask([&] { return WaitAndCount(&resumed); });
    // Ten frames are about 0.17 s, well short of the one-second delay, so both tasks are still
    // waiting when their owner goes.
    Frames(10);
    owner.Destroy();
    Frames(1);
    EXPECT_TRUE(objectTask.IsCanceled());
    EXPECT_TRUE(componentTask.IsCanceled());
    // Two more seconds of game time carry the clock past the delay; a task that had survived its
    // owner would have counted by now.
    Frames(120);
    EXPECT_EQ(resumed, 0);
    EXPECT_EQ(loop.PendingWork(), 0u);
}

TEST_F(SceneFixture, RoutineStopsWhenHiddenAndStartsAfreshWhenShownAgain) {
    auto& owner = scene.CreateObject("owner");
    auto& component = owner.AddComponent<Recorder>(&log);
    int resumed = 0;
    auto first = component.StartRoutine([&] { return WaitAndCount(&resumed); });
    Frames(10);
    // Hiding the owner cancels the routine at once, without a frame being run.
    owner.SetActive(false);
    EXPECT_TRUE(first.IsCanceled());

    ConsoleCapture console;
    // Starting while hidden hands back an already canceled task and logs the refusal, so a caller
    // can still query the result.
    auto refused = component.StartRoutine([&] { return WaitAndCount(&resumed); });
    EXPECT_TRUE(refused.IsCanceled());
    EXPECT_TRUE(console.Contains("StartRoutine refused"));
    EXPECT_TRUE(component.EnabledToken().IsCancellationRequested());

    owner.SetActive(true);
    auto second = component.StartRoutine([&] { return WaitAndCount(&resumed); });
    loop.RunUntil([&] { return second.IsCompleted(); }, 120);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    // Only the routine started after the owner was shown again has counted; the first and the
    // refused one never got past their delay.
    EXPECT_EQ(resumed, 1);
}

TEST_F(SceneFixture, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    auto& spawner = scene.CreateObject("spawner");
    auto& s = spawner.AddComponent<Recorder>(&log);
    Frames(1);
    log.clear();
    s.onUpdate = [&] {
        s.onUpdate = nullptr;
        scene.CreateObject("late").AddComponent<Recorder>(&log);
    };
    // The first frame only creates and enables the late object. The second runs its start ahead of
    // all updates, the spawner's included, then updates both in the order they were added.
    Frames(2);
    EXPECT_EQ(log, (Log{"spawner.update", "late.created", "late.enabled", "late.start", "spawner.update",
                        "late.update"}));
}

TEST_F(SceneFixture, DestroyingOneComponentLeavesTheRestOfTheObject) {
    auto& obj = scene.CreateObject("obj");
    auto& first = obj.AddComponent<Recorder>(&log, "first");
    obj.AddComponent<Recorder>(&log, "second");
    Frames(1);
    log.clear();
    // Deferred like an object's destruction: the component still updates once more, and only then
    // is it disabled and destroyed.
    Component::Destroy(&first);
    Frames(1);
    EXPECT_EQ(log, (Log{"first.update", "second.update", "first.disabled", "first.destroyed"}));
    ASSERT_EQ(obj.ComponentCount(), 1u);
    // The remaining recorder moves down to index 0, leaving no gap where the first one was.
    EXPECT_EQ(obj.GetComponentAt(0), obj.GetComponent<Recorder>());
}

TEST_F(SceneFixture, NeverActivatedComponentGetsNoCallbacksWhenDestroyed) {
    auto& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(&log);
    // Teardown callbacks answer earlier ones: a component that was never created is removed
    // without "disabled" or "destroyed".
    hidden.Destroy();
    Frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneFixture, CreationBatchWaitsUntilTheWholeTemplateIsBuilt) {
    // The -1 values mark that OnCreated has not run, since neither a child count of 0 nor a field
    // of 0 could show that.
    struct Reader : Component {
        int seenChildren = -1;
        int field = 0;
        int seenField = -1;
        void OnCreated() override {
            seenChildren = static_cast<int>(GetGameObject().ChildCount());
            seenField = field;
        }
    };
    Reader* reader = nullptr;
    {
        // Callbacks are held back until this goes out of scope at the closing brace. Without it
        // OnCreated would run inside AddComponent and see 0 children and a field of 0, instead of
        // 2 and 42.
        auto batch = scene.DeferCreation();
        auto& root = scene.CreateObject("Popup(Clone)");
        reader = &root.AddComponent<Reader>();
        root.CreateChild("Title").AddComponent<Recorder>(&log);
        root.CreateChild("Body");
        reader->field = 42;  // what the builder sets
        EXPECT_EQ(reader->seenChildren, -1);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(reader->seenChildren, 2);
    EXPECT_EQ(reader->seenField, 42);
    EXPECT_EQ(log, (Log{"Title.created", "Title.enabled"}));
}

TEST_F(SceneFixture, CallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Faulty : Component {
        void OnUpdate() override { throw std::runtime_error("broken"); }
    };
    scene.CreateObject("faulty").AddComponent<Faulty>();
    scene.CreateObject("fine").AddComponent<Recorder>(&log);
    ConsoleCapture console;
    Frames(1);
    // The message names both the object and the callback. The faulty object was added first, so
    // the entries for "fine" show that the same frame carried on past the throw.
    EXPECT_TRUE(console.Contains("\"faulty\" OnUpdate threw: broken"));
    EXPECT_EQ(log, (Log{"fine.created", "fine.enabled", "fine.start", "fine.update"}));
}

TEST_F(SceneFixture, TeardownCallbacksMayChangeTheTreeBeingDestroyed) {
    // Alters the tree from inside its own teardown. Both pointers must be set before the object is
    // destroyed, because escaped is written through without a check.
    struct Meddler : Component {
        GameObject* other = nullptr;
        void OnDisabled() override {
            if (other) other->Destroy();
            other = nullptr;
        }
        void OnDestroyed() override {
            // Children added to an object on its way out go with it, torn down like the rest.
            GetGameObject().CreateChild("orphan").AddComponent<Recorder>(nullptr);
            GetGameObject().SetActive(true);
            // Moving the child out would leave it alive but never enabled again.
            *escaped = GetGameObject().Find("child")->SetParent(nullptr);
        }
        bool* escaped = nullptr;
    };
    auto& doomed = scene.CreateObject("doomed");
    auto& other = scene.CreateObject("other");
    other.AddComponent<Recorder>(&log);
    doomed.CreateChild("child").AddComponent<Recorder>(&log);
    // Starts as true, so finding it false later proves both that OnDestroyed ran and that the move
    // was refused.
    bool escaped = true;
    auto& meddler = doomed.AddComponent<Meddler>();
    meddler.other = &other;
    meddler.escaped = &escaped;
    Frames(1);
    log.clear();
    WeakRef<GameObject> weakDoomed(doomed), weakOther(other);
    doomed.Destroy();
    ConsoleCapture console;
    Frames(1);
    EXPECT_FALSE(escaped);
    EXPECT_TRUE(console.Contains("SetParent refused"));
    EXPECT_FALSE(weakDoomed);
    EXPECT_FALSE(weakOther);
    // Zero also covers the orphan, whose silent recorder leaves no trace in the log.
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // The other object, destroyed from within the teardown, still goes in this same frame, after
    // the child. No second "child.enabled" appears, so SetActive(true) revived nothing.
    EXPECT_EQ(log, (Log{"other.update", "child.update", "child.disabled", "child.destroyed", "other.disabled",
                        "other.destroyed"}));
}

TEST_F(SceneFixture, FindWalksPathsOfChildNames) {
    auto& canvas = scene.CreateObject("Canvas");
    auto& top = canvas.CreateChild("Top");
    auto& avatar = top.CreateChild("Avatar");
    top.CreateChild("Avatar");  // a second of the same name is not reached by path
    auto& frame = avatar.CreateChild("Frame");
    struct Case {
        const char* name;
        const GameObject* from;
        const char* path;
        const GameObject* found;
    };
    const Case cases[] = {
        {"one level", &canvas, "Top", &top},
        {"several levels", &canvas, "Top/Avatar/Frame", &frame},
        {"first of a name", &top, "Avatar", &avatar},
        {"missing step", &canvas, "Top/Nothing/Frame", nullptr},
        {"empty path", &canvas, "", nullptr},
        {"doubled slash", &canvas, "Top//Avatar", &avatar},
        {"not below itself", &top, "Top", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.from->Find(c.path), c.found);
    }
    // A path given to the scene begins with the root's own name, while one given to an object
    // begins with its children. FindDescendant takes a bare name and finds it at any depth, here
    // three levels down.
    EXPECT_EQ(scene.Find("Canvas/Top/Avatar/Frame"), &frame);
    EXPECT_EQ(scene.Find("Canvas"), &canvas);
    EXPECT_EQ(canvas.FindDescendant("Frame"), &frame);
}

TEST_F(SceneFixture, SetParentKeepsTheWorldPlacementAndRefusesCycles) {
    auto& a = scene.CreateObject("a");
    a.SetLocalPosition({10, 0});
    a.SetLocalEulerAngles({0, 0, 90});
    a.SetLocalScale({2, 2, 1});
    auto& b = scene.CreateObject("b");
    b.SetLocalPosition({10, 4});
    ASSERT_TRUE(b.SetParent(&a));
    EXPECT_NEAR(b.Position().x, 10, 1e-4f);
    EXPECT_NEAR(b.Position().y, 4, 1e-4f);
    EXPECT_NEAR(b.LocalPosition().x, 2, 1e-4f);  // 4 up is 2 along a's turned, doubled x axis
    EXPECT_NEAR(b.LocalPosition().y, 0, 1e-4f);
    // World scale 1 under a parent scaled by 2 gives 1/2, and b's local turn has to cancel a's 90
    // degrees for its world angle to stay 0.
    EXPECT_NEAR(b.LocalScale().x, 0.5f, 1e-6f);
    EXPECT_NEAR(b.EulerAngles().z, 0, 1e-4f);

    ConsoleCapture console;
    // b is already a's child, so this would close a loop; a stays a root.
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_TRUE(console.Contains("SetParent refused"));
    EXPECT_EQ(a.Parent(), nullptr);

    // Moving under an inactive parent hides it.
    b.AddComponent<Recorder>(&log);
    auto& hidden = scene.CreateObject("hidden");
    hidden.SetActive(false);
    b.SetParent(&hidden, false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    // No frame has run since the recorder was added, so "disabled" comes straight from SetParent
    // and there is no start.
    EXPECT_EQ(log, (Log{"b.created", "b.enabled", "b.disabled"}));
}

TEST_F(SceneFixture, ResetDestroysAllButTheRootsThatSurviveIt) {
    auto& coordinator = scene.CreateObject("ClientCoordinator");
    coordinator.SetSurvivesSceneReset(true);
    coordinator.CreateChild("kept child");
    scene.CreateObject("screen").CreateChild("button");
    scene.Reset();
    Frames(1);
    EXPECT_EQ(scene.RootCount(), 1u);
    EXPECT_EQ(scene.GetRoot(0), &coordinator);
    // The flag is set on the root alone, yet its child is kept with it: these two remain, while
    // the screen and its button are gone.
    EXPECT_EQ(scene.ObjectCount(), 2u);
}

}  // namespace

namespace {
struct Pressable {
    virtual ~Pressable() = default;
};
class Base : public Component {};
class Leaf final : public Base {};
// Pressable is a second base unrelated to Component, so a lookup by it must cross over from the
// Component side and return a pointer to that part of the object.
class PressableLeaf final : public Base, public Pressable {};
class Other final : public Component {};
}  // namespace

// A type is looked up by what each component is, through its bases and beside Component too,
// however often and in whatever order the types are asked for.
TEST_F(SceneFixture, ComponentsAreFoundByEachTypeTheyAre) {
    auto& obj = scene.CreateObject("obj");
    auto& other = obj.AddComponent<Other>();
    auto& leaf = obj.AddComponent<Leaf>();
    auto& pressable = obj.AddComponent<PressableLeaf>();
    // The second round asks everything again, so an answer that changed after the first lookup,
    // the null for Recorder included, would show.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(obj.GetComponent<Leaf>(), &leaf);
        // Two components are a Base; the one added first is returned. By the same rule, asking for
        // Component gives other.
        EXPECT_EQ(obj.GetComponent<Base>(), &leaf);
        EXPECT_EQ(obj.GetComponents<Base>(), (std::vector<Base*>{&leaf, &pressable}));
        EXPECT_EQ(obj.GetComponent<PressableLeaf>(), &pressable);
        EXPECT_EQ(obj.GetComponent<Pressable>(), static_cast<Pressable*>(&pressable));
        EXPECT_EQ(obj.GetComponent<Other>(), &other);
        EXPECT_EQ(obj.GetComponent<Component>(), &other);
        EXPECT_EQ(obj.GetComponents<Component>().size(), 3u);
        EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
        int visited = 0;
        obj.ForEachComponent<Base>([&](Base&) { ++visited; });
        EXPECT_EQ(visited, 2);
    }
}
