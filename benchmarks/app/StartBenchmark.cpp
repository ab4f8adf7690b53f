// The start of the whole game as a player meets it: a fresh process that runs headless to its
// first frame (`pemtar --headless --frames N`) in a data folder of its own, so every run is a
// first start; and the main screen (`--open Panel_Main`) over it. The time is the process's
// whole life, measured from outside; the counter peak_MiB is its peak resident memory, as the
// kernel counted it. With a display (DISPLAY set) the same runs in a window are measured too.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Ended {
    bool ok = false;
    long peakKiB = 0;
};

struct Start {
    bool window = false;
    const char* open = nullptr;  // a screen opened over the first one
};

Ended RunGame(const std::filesystem::path& dataFolder, int frames, const Start& start) {
    std::vector<std::string> args{PEMTAR_GAME_BINARY, "--frames", std::to_string(frames), "--data-dir",
                                  dataFolder.string()};
    if (!start.window) args.emplace_back("--headless");
    if (start.open) {
        args.emplace_back("--open");
        args.emplace_back(start.open);
    }
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return {};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss};
}

void RunStarts(benchmark::State& state, const Start& start) {
    const int frames = static_cast<int>(state.range(0));
    const auto base = std::filesystem::temp_directory_path() / ("pemtar-bench-start-" + std::to_string(::getpid()));
    long peakKiB = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = base / std::to_string(run++);
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
        const Ended ended = RunGame(folder, frames, start);
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
        if (!ended.ok) {
            state.SkipWithError("the game did not start and end cleanly (see pemtar --headless --frames N)");
            break;
        }
        peakKiB = std::max(peakKiB, ended.peakKiB);
    }
    std::filesystem::remove_all(base);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

void StartToFrames(benchmark::State& state) { RunStarts(state, {}); }
void MainScreen(benchmark::State& state) { RunStarts(state, {.open = "Panel_Main"}); }
void WindowStartToFrames(benchmark::State& state) { RunStarts(state, {.window = true}); }
void WindowMainScreen(benchmark::State& state) { RunStarts(state, {.window = true, .open = "Panel_Main"}); }

// A window needs a display: without one its runs are not registered.
[[maybe_unused]] const bool windowRunsRegistered = [] {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return false;
    benchmark::RegisterBenchmark("WindowStartToFrames", WindowStartToFrames)
        ->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("WindowMainScreen", WindowMainScreen)
        ->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}();

}  // namespace

// One frame: the start itself. 30 frames: half a second of the first screen on top.
BENCHMARK(StartToFrames)->Arg(1)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
// Half a second of the main screen, its peak memory the figure to watch.
BENCHMARK(MainScreen)->Arg(30)->Unit(benchmark::kMillisecond)->UseRealTime();
