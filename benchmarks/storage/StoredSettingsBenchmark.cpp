// The game reads and writes stored settings from screen code every frame it likes, and flushes
// after each important change; these measure what that costs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"

namespace fs = std::filesystem;

namespace {

// A store about the size the game keeps: 200 keys, a few holding JSON records.
void Fill(StoredSettings& store) {
    // The remainder by 3 fixes each key's type: 67 ints, 67 floats and 66 strings. The benchmarks
    // below rely on it, as KEY_99 and KEY_0 are ints and KEY_5 is a string.
    for (int i = 0; i < 200; ++i) {
        const std::string key = "KEY_" + std::to_string(i);
        if (i % 3 == 0) {
            store.SetInt(key, i);
        } else if (i % 3 == 1) {
            // Sevenths seldom end as short decimals, so these values take many digits when written
            // as text.
            store.SetFloat(key, static_cast<float>(i) / 7.0f);
        } else {
            store.SetString(key, R"({"ChannelId":"2...4f1c","LastSeenMessageId":")" + std::to_string(i) + "\"}");
        }
    }
}

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "pemtar-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer with its own
        // terminating zero.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path = ::mkdtemp(name.data());
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

void BM_GetInt(benchmark::State& state) {
    StoredSettings store{fs::path()};
    Fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("KEY_99"));
}
BENCHMARK(BM_GetInt);

void BM_SetString(benchmark::State& state) {
    StoredSettings store{fs::path()};
    Fill(store);
    int i = 0;
    // KEY_5 already exists, so this replaces a value, a new one each time, and the store stays at
    // 200 keys.
    for (auto _ : state) store.SetString("KEY_5", std::to_string(++i));
}
BENCHMARK(BM_SetString);

void BM_SaveAfterOneChange(benchmark::State& state) {
    // Declared before the store, so the folder is removed only after the store is gone.
    Folder folder;
    StoredSettings store(folder.path / "settings.json");
    Fill(store);
    int i = 0;
    for (auto _ : state) {
        // KEY_0 starts at 0 and the counter at 1, so each save follows a real change.
        store.SetInt("KEY_0", ++i);
        if (!store.Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveAfterOneChange)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    Folder folder;
    {
        // The inner scope ends this store before the timed ones open the same file.
        StoredSettings store(folder.path / "settings.json");
        Fill(store);
        (void)store.Save();
    }
    for (auto _ : state) {
        StoredSettings store(folder.path / "settings.json");
        benchmark::DoNotOptimize(store.Values().size());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_ProtectedGetString(benchmark::State& state) {
    Folder folder;
    ProtectedStore store(folder.path / "protected.json", folder.path / "protected.key");
    // Written once before the loop, so the timing covers reading a 900-character value and not
    // storing it.
    store.SetString("K_NakamaSession", std::string(900, 't'));
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("K_NakamaSession"));
}
BENCHMARK(BM_ProtectedGetString)->Unit(benchmark::kMicrosecond);

}  // namespace
