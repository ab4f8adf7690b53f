#pragma once
// This installation's device id: 64 lower-case hex digits (SHA-256 of 32 random bytes), made on
// the first run and kept in the data folder ("device-id"), so the game logs in as the same device
// from run to run. Nothing about the machine goes into it.
#include <filesystem>
#include <string>
#include <string_view>

class ProtectedStore;

class DeviceId {
public:
    // The id of the data folder, read once per run. When the folder cannot hold it, an id for
    // this run only (logged as an error).
    [[nodiscard]] static const std::string& Shared();

    // Reads the id kept in `folder`. A missing or damaged file is restored from the copy kept in
    // `copies` (the protected store), so the player keeps the account; a new id is made only
    // when no good copy is left. The id read or made is copied there in turn.
    [[nodiscard]] static std::string Load(const std::filesystem::path& folder, ProtectedStore* copies = nullptr);

    [[nodiscard]] static bool IsWellFormed(std::string_view id);
};
