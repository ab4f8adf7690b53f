#pragma once
// Whether the machine has a graphics device that OpenGL could draw with. Without one, OpenGL is
// a software rasteriser that loads a compiler into the process: SDL's own software renderer
// draws the same frames in a fraction of the memory and time.
#include <filesystem>

// A render node (dri/renderD*) or a proprietary driver's device node (nvidia0) under `devices`.
[[nodiscard]] bool GraphicsDevicePresent(const std::filesystem::path& devices = "/dev");
