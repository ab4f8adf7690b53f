/*
 * Looks for device nodes by name and opens none of them; a device directory that can't be listed
 * counts as no device.
 */
#include "engine/sdl/GraphicsDevice.h"

#include <string>

bool GraphicsDevicePresent(const std::filesystem::path& devices) {
    std::error_code ec;
    if (std::filesystem::exists(devices / "nvidia0", ec)) return true;
    std::filesystem::directory_iterator nodes(devices / "dri", ec);
    if (ec) return false;
    for (const auto& node : nodes) {
        if (node.path().filename().string().starts_with("renderD")) return true;
    }
    return false;
}
