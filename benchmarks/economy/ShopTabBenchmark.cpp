// A frame of the shop tab while its twelve cards pop in: the tab shown, then frames until the
// last coin card has grown to full size, each timed. "max_frame_ms" is the longest frame of the
// cascade (goal: under 4 ms), the benchmark's time the mean frame; drawn by the headless software
// renderer (1) or the layout and the draw list alone (0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "economy/ShopPage.h"
#include "engine/GameObject.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/support/FixturesFolder.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServerEconomy.h"

namespace {

// The cascade's length: the last coin card is made a second after its turn and pops in 0.4 s.
constexpr double kCascadeSeconds = 2.6;

void BM_ShopTabFrameWhileCardsPopIn(benchmark::State& state) {
    SceneDriver driver(SceneDriver::Options{.render = state.range(0) != 0});
    ServiceLocator::Register(std::make_shared<AssetLoader>());
    auto nakama = std::make_shared<NakamaManager>();
    const auto fixtures = TestServerEconomyFixtures::Read(FixturesFolder() / "economy");
    nakama->economyDictionary[EconomyCategoryType::Shop] = *StoreItem::ProcessEconomyJson(EconomyCategoryType::Shop, fixtures.shop);
    ServiceLocator::Register(nakama);
    auto* object = driver.Catalogue().Instantiate(ShopPage::kTemplateKey, &driver.Stage());
    driver.Step(kCascadeSeconds);  // a first showing: the labels' textures made and cached
    double longest = 0;
    for (auto _ : state) {
        object->SetActive(false);
        driver.Frames(1);
        object->SetActive(true);
        const double start = driver.Loop().UnscaledTime();
        int frames = 0;
        const auto began = std::chrono::steady_clock::now();
        while (driver.Loop().UnscaledTime() - start < kCascadeSeconds) {
            const auto frameStart = std::chrono::steady_clock::now();
            driver.Frames(1);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - frameStart;
            longest = std::max(longest, took.count());
            ++frames;
        }
        const std::chrono::duration<double> all = std::chrono::steady_clock::now() - began;
        state.SetIterationTime(all.count() / frames);
    }
    state.counters["max_frame_ms"] = longest;
    state.counters["cards"] = static_cast<double>(object->GetComponent<ShopPage>()->spawnedbundles.size());
}
// A few cascades each: one is some 160 frames.
BENCHMARK(BM_ShopTabFrameWhileCardsPopIn)->Arg(1)->Arg(0)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
