// The interface's two speed goals: the game's start-up to its first drawn frame (goal: under
// 300 ms), and one frame of the widget sheet, every widget of the kit on one screen, laid out,
// listed and drawn by the headless software renderer (goal: under 8 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/ClientComposition.h"
#include "app/GameHost.h"
#include "engine/Application.h"
#include "engine/MainLoop.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/UiAnimators.h"
#include "framework/ui/UiTheme.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/WidgetSheet.h"

namespace {

// What pemtar does from main() to its first frame: the host (loop, headless backend with its
// fonts, input, scene, catalogue), the client's scene, and one frame with the start-up look.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "pemtar-bench-startup";
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        DataFolder::SetOverride(data);
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
        // A returning player's start: the first run's terms dialog is not part of the look.
        StoredSettings::Shared().SetInt("_TOS_", 1);
        Application::Shared().ResetState();
        UiTheme::Reload();
        UiAnimators::Reload();
        const auto start = std::chrono::steady_clock::now();
        AppOptions options;
        options.headless = true;
        auto created = GameHost::Create(options);
        if (!created.host) {
            state.SkipWithError(created.error.c_str());
            return;
        }
        TweenSystem tweens(created.host->Loop());
        BuildClient(created.host->GetScene(), *AssetCatalogue::Current());
        created.host->Loop().RunFrame();
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        state.PauseTiming();
        Application::Shared().NotifyQuitting();
        created.host.reset();
        ServiceLocator::Clear();
        state.ResumeTiming();
    }
    DataFolder::ClearOverride();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WidgetSheetFrame(benchmark::State& state) {
    SceneDriver driver;
    BuildWidgetSheet(driver.Stage("WidgetSheet"));
    driver.Frames(30);  // labels rendered and cached, pictures loaded, animations settled
    for (auto _ : state) driver.Frames(1);
}
BENCHMARK(BM_WidgetSheetFrame)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The same frame without the drawing: layout and the draw list alone.
void BM_WidgetSheetLayoutAndList(benchmark::State& state) {
    SceneDriver driver(SceneDriver::Options{.render = false});
    BuildWidgetSheet(driver.Stage("WidgetSheet"));
    driver.Frames(30);
    for (auto _ : state) driver.Frames(1);
}
BENCHMARK(BM_WidgetSheetLayoutAndList)->Unit(benchmark::kMillisecond);
}  // namespace
