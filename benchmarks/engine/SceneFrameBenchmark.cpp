// One frame of a busy scene: 10,000 objects whose components run every frame doing nothing, and
// 3,200 tweens playing at once (the pool size the game asks for).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"

namespace {

class Idle final : public Component {
protected:
    void OnUpdate() override { benchmark::DoNotOptimize(this); }
};

struct BusyScene {
    explicit BusyScene(int objects, int tweenCount, bool worldMoves)
        : loop(std::make_unique<VirtualClock>()), scene(loop), tweens(loop, 3200) {
        // Screens of a hundred items each, as a scrolled list or a board would have.
        int perParent = 100;
        std::vector<GameObject*> all;
        for (int p = 0; p < objects / perParent; ++p) {
            auto& parent = scene.CreateObject("screen");
            parent.SetLocalPosition({static_cast<float>(p), 0});
            for (int c = 0; c < perParent; ++c) {
                auto& child = parent.CreateChild("item");
                child.AddComponent<Idle>();
                all.push_back(&child);
            }
        }
        for (int i = 0; i < tweenCount; ++i) {
            GameObject& target = *all[static_cast<size_t>(i) % all.size()];
            Tween tween = worldMoves ? Tween::Move(target, {5, 5}, 0.5) : Tween::Scale(target, 1.2f, 0.5);
            tween.SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
        }
        loop.RunFrame();  // starts every component and tween
    }
    MainLoop loop;
    Scene scene;
    TweenSystem tweens;
};

void BM_FrameWithIdleObjectsAndRunningTweens(benchmark::State& state) {
    BusyScene busy(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
    for (auto _ : state) busy.loop.RunFrame();
    state.counters["tweens"] = static_cast<double>(busy.tweens.ActiveCount());
}
// objects, tweens, world-position moves (1) or local scales (0)
BENCHMARK(BM_FrameWithIdleObjectsAndRunningTweens)
    ->Args({10000, 3200, 0})
    ->Args({10000, 3200, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
