/*
 * Runs the SDL backend headless and turns what it draws into pixels that tests can check. Dummy
 * drivers are chosen during static initialisation, before a Headless creates its backend. A test
 * writes its input with WritePng into a TempFolder, draws through Headless, then probes the
 * resulting surface with PixelAt, Near and InkBounds. The probes read four bytes per pixel, so
 * they need a 32-bit surface.
 */
#include "SdlTestSupport.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace sdltest {

namespace {
// SDL's dummy drivers, for runs outside ctest too; a driver set from outside is kept.
const bool DriversChosen = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The value carries nothing; initialising it is what runs the setenv calls.
    return true;
}();
}  // namespace

TempFolder::TempFolder() {
    static std::atomic<int> counter = 0;
    // The process id separates test processes running in parallel, the counter separates folders
    // within one process.
    path = std::filesystem::temp_directory_path() /
           ("pemtar-sdl-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(path, ignored);
}

// loop is declared before backend, so it exists when the backend is created on it and is destroyed
// after it.
Headless::Headless(int width, int height, std::string screenshotPath) : loop(std::make_unique<VirtualClock>()) {
    SdlBackendOptions options;
    options.headless = true;
    options.audio = false;
    options.headlessWidth = width;
    options.headlessHeight = height;
    options.screenshotPath = std::move(screenshotPath);
    auto created = SdlBackend::Create(loop, options);
    EXPECT_TRUE(created.backend) << created.error;
    backend = std::move(created.backend);
}

Surface Headless::Draw(const DrawList& list) {
    backend->Renderer().Draw(list);
    return Surface(backend->Renderer().ReadPixels());
}

void WritePng(const std::string& path, int width, int height, const std::function<Color(int, int)>& colorAt) {
    Surface surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    for (int y = 0; y < height; ++y) {
        // pitch counts bytes and may include padding, so the row offset is applied before the cast
        // to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            const Color c = colorAt(x, y);
            // Rounding matters: a channel of 40 held as a float may scale back to 39.99999, which
            // truncation would turn into 39.
            const auto channel = [](float v) { return static_cast<Uint32>(std::lround(v * 255)); };
            row[x] = (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface.get(), path.c_str()), 0) << IMG_GetError();
}

Rgba PixelAt(SDL_Surface* surface, int x, int y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    Uint8 r, g, b, a;
    SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Alpha is not compared. The tolerance is inclusive: with 3, an expected 40 accepts 37 to 43.
bool Near(Rgba pixel, Color color, int tolerance) {
    const auto close = [&](int channel, float expected) {
        return std::abs(channel - static_cast<int>(std::lround(expected * 255))) <= tolerance;
    };
    return close(pixel.r, color.r) && close(pixel.g, color.g) && close(pixel.b, color.b);
}

std::optional<Box> InkBounds(SDL_Surface* surface, SDL_Rect area, Color background, int tolerance) {
    std::optional<Box> box;
    for (int y = std::max(0, area.y); y < std::min(surface->h, area.y + area.h); ++y) {
        for (int x = std::max(0, area.x); x < std::min(surface->w, area.x + area.w); ++x) {
            if (Near(PixelAt(surface, x, y), background, tolerance)) continue;
            // The first differing pixel seeds the box. Ink at (9, 6) and then (5, 7) gives left 5,
            // top 6, right 9, bottom 7.
            if (!box) box = Box{x, y, x, y};
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    }
    return box;
}

}  // namespace sdltest
