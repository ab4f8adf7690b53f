#pragma once
// A folder of this process's own for fuzz targets whose decoders read files, removed when the
// process ends. It lives in memory (/dev/shm) where the machine has it: the stores fsync each
// write, which on a disk holds a run to a few hundred inputs a second.
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

struct FuzzScratchFolder {
    explicit FuzzScratchFolder(std::string_view name) {
        std::error_code ec;
        const std::filesystem::path memory = "/dev/shm";
        const auto base = std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
        path = base / ("pemtar-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path, ec);
    }
    ~FuzzScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

    std::filesystem::path path;
};
