#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"

namespace {

using Log = std::vector<std::string>;

// Records every lifecycle callback as "<object>.<callback>".
class Recorder : public Component {
public:
    explicit Recorder(Log* log, std::string tag = {}) : log(log), tag(std::move(tag)) {}
    std::function<void()> onUpdate;

protected:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        Note("update");
        if (onUpdate) onUpdate();
    }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

private:
    void Note(const char* what) {
        log->push_back((tag.empty() ? GetGameObject().Name() : tag) + "." + what);
    }
    Log* log;
    std::string tag;
};

struct SceneFixture : ::testing::Test {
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
    EXPECT_EQ(log, (Log{"a.created", "a.enabled"}));
    Frames(2);
    EXPECT_EQ(log, (Log{"a.created", "a.enabled", "a.start", "a.update", "a.update"}));

    log.clear();
    a.SetActive(false);
    Frames(1);
    a.SetActive(true);
    Frames(1);
    a.Destroy();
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
    GameObject::Destroy(&obj, 0.5);
    Frames(30);  // the 30th frame starts at 29/60 s
    EXPECT_TRUE(weak);
    Frames(1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(loop.PendingWork(), 0u);
}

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
    Frames(10);
    owner.Destroy();
    Frames(1);
    EXPECT_TRUE(objectTask.IsCanceled());
    EXPECT_TRUE(componentTask.IsCanceled());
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
    owner.SetActive(false);
    EXPECT_TRUE(first.IsCanceled());

    ConsoleCapture console;
    auto refused = component.StartRoutine([&] { return WaitAndCount(&resumed); });
    EXPECT_TRUE(refused.IsCanceled());
    EXPECT_TRUE(console.Contains("StartRoutine refused"));
    EXPECT_TRUE(component.EnabledToken().IsCancellationRequested());

    owner.SetActive(true);
    auto second = component.StartRoutine([&] { return WaitAndCount(&resumed); });
    loop.RunUntil([&] { return second.IsCompleted(); }, 120);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(resumed, 1);
}

}  // namespace
