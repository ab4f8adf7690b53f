#pragma once
// The fixture files of the local game server in the source tree (PEMTAR_SOURCE_DIR, which
// ctest sets; the current folder otherwise).
#include <cstdlib>
#include <filesystem>

inline std::filesystem::path LocalServerFixtures() {
    const char* source = std::getenv("PEMTAR_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tools" / "testserver" / "fixtures";
}
