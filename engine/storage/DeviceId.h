#pragma once
// This installation's device id: 64 lower-case hex digits (SHA-256 of 32 random bytes), made on
// the first run and kept in the data folder ("device-id"), so the game logs in as the same device
// from run to run. Nothing about the machine goes into it.
#include <filesystem>
#include <string>
#include <string_view>

class DeviceId {
public:
    // The id of the data folder, read once per run. When the folder cannot hold it, an id for
    // this run only (logged as an error).
    [[nodiscard]] static const std::string& Shared();

    // Reads the id kept in `folder`, making it when there is none.
    [[nodiscard]] static std::string Load(const std::filesystem::path& folder);

    [[nodiscard]] static bool IsWellFormed(std::string_view id);
};
