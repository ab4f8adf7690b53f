#pragma once
// The local game server's fixture folder in this source tree, found through PEMTAR_SOURCE_DIR,
// which every test is run with.
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path FixturesFolder() {
    const char* source = std::getenv("PEMTAR_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tools" / "testserver" / "fixtures";
}
