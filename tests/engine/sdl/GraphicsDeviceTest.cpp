// A graphics device is a render node or a proprietary driver's node; a card node alone, other
// devices or no dri folder at all are none.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "SdlTestSupport.h"
#include "engine/sdl/GraphicsDevice.h"

using namespace sdltest;

namespace {

TEST(GraphicsDeviceTest, ARenderNodeOrADriversNodeIsADevice) {
    struct Case {
        const char* name;
        std::vector<std::string> nodes;
        bool present;
    };
    const Case cases[] = {
        {"nothing", {}, false},
        {"other devices", {"null", "tty0"}, false},
        {"a card node without a render node", {"dri/card0"}, false},
        {"a render node", {"dri/card0", "dri/renderD128"}, true},
        {"a proprietary driver's node", {"nvidia0"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::filesystem::path devices = folder.File("dev");
        std::filesystem::create_directories(devices);
        for (const auto& node : c.nodes) {
            std::filesystem::create_directories((devices / node).parent_path());
            std::ofstream(devices / node).put('x');
        }
        EXPECT_EQ(GraphicsDevicePresent(devices), c.present);
    }
}

}  // namespace
