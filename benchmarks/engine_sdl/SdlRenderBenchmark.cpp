// A busy screen drawn headless in software at the reference size: 500 images and 200 labels,
// labels cached after the first frame (as they are while a screen stays up).
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/MainLoop.h"
#include "engine/sdl/SdlBackend.h"

namespace {

// Scene picks from this list with `i % 10`, so it must keep ten entries: a shorter one would be
// read past its end. Some entries mix Persian and Latin text or digits, which gives shaping both
// writing directions within one label.
const char* const Labels[] = {"بازی آفلاین ۱۲۳ با ربات", "سطح 12 - Level", "سکه", "جایزه روزانه", "دوستان",
                              "تنظیمات", "شروع بازی", "برنده شدی!", "امتیاز: ۴۵۰", "لیگ طلایی"};

// Icons as the game's art draws them: opaque inside, a soft one-pixel rim, clear around; or,
// the worst case, translucent everywhere so every pixel is blended.
std::string WriteSprite(const std::filesystem::path& folder, int index, int size, bool translucent) {
    const std::string path = (folder / ("sprite" + std::to_string(index) + ".png")).string();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < size; ++y) {
        // Rows are found by pitch, in bytes, since a surface's row may be longer than its pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            // Coverage is the radius minus the distance from the centre, clamped to 0..1, so only
            // the last pixel of the radius is partial. At size 96, pixel (0, 48) lies 47.503 from
            // the centre: coverage 0.497, alpha 126 when opaque. The corners come out negative and
            // clamp to 0.
            const double coverage = std::clamp(size / 2.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            const auto alpha = static_cast<Uint32>(coverage * (translucent ? 0xC0 : 0xFF));
            // Each channel must stay within 8 bits or it would spill into its neighbour: the
            // gradients end at 95 * 255 / 96 = 252.
            row[x] = alpha << 24 | static_cast<Uint32>((index * 70) % 255) << 16 |
                     static_cast<Uint32>(x * 255 / size) << 8 | static_cast<Uint32>(y * 255 / size);
        }
    }
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path;
}

struct Scene {
    Scene(bool scaledImages, bool translucent) {
        // The process id keeps two runs at the same time from sharing, and deleting, each other's
        // sprites.
        folder = std::filesystem::temp_directory_path() / ("pemtar-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Must be set before the backend is created. The final 0 leaves a driver already chosen in
        // the environment in place.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SdlBackendOptions options;
        options.headless = true;
        options.audio = false;
        auto created = SdlBackend::Create(loop, options);
        // May be null when creation failed. The rest of the scene is still built, so the
        // benchmarks check this before they draw.
        backend = std::move(created.backend);

        std::vector<std::string> sprites;
        for (int i = 0; i < 8; ++i) sprites.push_back(WriteSprite(folder, i, 96, translucent));
        list.clearColor = Color::FromRGBA8(20, 30, 60);
        // 500 images on a 20 x 25 grid, 54 x 76 cells.
        for (int i = 0; i < 500; ++i) {
            DrawSprite sprite;
            sprite.image = sprites[static_cast<size_t>(i) % sprites.size()];
            // The files are 96 pixels wide, so 96 draws them one to one and 72 makes the renderer
            // scale to three quarters.
            const float size = scaledImages ? 72 : 96;
            // `i / 20` is an integer division on purpose, giving the row: image 499 lands in
            // column 19, row 24, at (1026, 1824). Images are larger than their cells, so
            // neighbours overlap and blend.
            sprite.dest = {static_cast<float>(i % 20) * 54, static_cast<float>(i / 20) * 76, size, size};
            list.Add(sprite);
        }
        for (int i = 0; i < 200; ++i) {
            DrawText label;
            label.text = Labels[i % 10];
            // Sizes cycle through 28, 36 and 44 while texts cycle through ten, so the 200 labels
            // hold 30 different pairs of text and size.
            label.style.fontSize = 28 + static_cast<float>(i % 3) * 8;
            label.rect = {static_cast<float>(i % 4) * 270, static_cast<float>(i / 4) * 38, 260, 36};
            label.color = Color::White();
            list.Add(label);
        }
    }
    ~Scene() {
        backend.reset();
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Declared before the backend, which is created with it, so it is destroyed after it.
    MainLoop loop{std::make_unique<VirtualClock>()};
    std::unique_ptr<SdlBackend> backend;
    DrawList list;
    std::filesystem::path folder;
};

void DrawFrame(benchmark::State& state, bool scaledImages, bool translucent) {
    Scene scene(scaledImages, translucent);
    if (!scene.backend) {
        state.SkipWithError("no SDL backend");
        return;
    }
    scene.backend->Renderer().Draw(scene.list);  // loads images, renders and caches labels
    for (auto _ : state) {
        scene.backend->Renderer().Draw(scene.list);
        benchmark::ClobberMemory();
    }
    state.counters["labels cached"] = static_cast<double>(scene.backend->Text().CachedLabels());
}

void BM_Frame500IconsAnd200Labels(benchmark::State& state) { DrawFrame(state, false, false); }
void BM_Frame500ScaledIconsAnd200Labels(benchmark::State& state) { DrawFrame(state, true, false); }
void BM_Frame500TranslucentImagesAnd200Labels(benchmark::State& state) { DrawFrame(state, false, true); }

// The first frame of a new screen: every label laid out, shaped and rendered.
void BM_ShapeAndRender200NewLabels(benchmark::State& state) {
    Scene scene(false, false);
    if (!scene.backend) {
        state.SkipWithError("no SDL backend");
        return;
    }
    DrawList labels;
    // Only the text commands are copied, so the sprites cost nothing in the timed draw.
    for (const auto& command : scene.list.Commands())
        if (const auto* text = std::get_if<DrawText>(&command)) labels.Add(*text);
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the timer stopped: without this, every iteration after the first would find
        // its labels cached.
        scene.backend->Text().Clear();
        state.ResumeTiming();
        scene.backend->Renderer().Draw(labels);
    }
}

}  // namespace

BENCHMARK(BM_Frame500IconsAnd200Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame500ScaledIconsAnd200Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame500TranslucentImagesAnd200Labels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapeAndRender200NewLabels)->Unit(benchmark::kMillisecond);
