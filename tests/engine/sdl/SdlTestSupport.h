#pragma once
// Shared by the SDL backend tests: a headless backend on a virtual clock, a temporary folder
// for images, and pixel probes on a drawn frame.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/MainLoop.h"
#include "engine/sdl/SdlBackend.h"

namespace sdltest {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string File(const std::string& name) const { return (path / name).string(); }

private:
    std::filesystem::path path;
};

struct Headless {
    explicit Headless(int width = 1080, int height = 1920, std::string screenshotPath = "");
    MainLoop loop;
    std::unique_ptr<SdlBackend> backend;

    // Draws the list and reads the frame back.
    Surface Draw(const DrawList& list);
};

// Writes a PNG whose pixel (x, y) is colorAt(x, y).
void WritePng(const std::string& path, int width, int height, const std::function<Color(int, int)>& colorAt);

struct Rgba {
    int r, g, b, a;
};
Rgba PixelAt(SDL_Surface* surface, int x, int y);
bool Near(Rgba pixel, Color color, int tolerance = 3);

struct Box {
    int left, top, right, bottom;  // inclusive
    int Width() const { return right - left + 1; }
};
// The box around every pixel inside `area` that differs from `background`; none when blank.
std::optional<Box> InkBounds(SDL_Surface* surface, SDL_Rect area, Color background, int tolerance = 40);

}  // namespace sdltest
