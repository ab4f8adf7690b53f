#pragma once
// The folder that holds what the game keeps between runs: stored settings, the protected store
// and its key, the device id, downloaded files. In order of precedence:
//   1. the folder given on the command line (`--data-dir DIR`, through SetOverride);
//   2. the environment variable PEMTAR_DATA_DIR (tests point it at a temporary folder);
//   3. $XDG_DATA_HOME/pemtar, when XDG_DATA_HOME is an absolute path;
//   4. ~/.local/share/pemtar.
// Relative folders given by the first two are taken from the working directory at the time.
#include <filesystem>
#include <optional>
#include <string>

class DataFolder {
public:
    static void SetOverride(std::filesystem::path folder);
    static void ClearOverride();

    // Where the folder is; empty when no home folder can be found at all. Creates nothing.
    [[nodiscard]] static std::filesystem::path Path();

    // The folder, created (owner-only, 0700) when it is missing and made owner-only when others
    // could read it; nothing when it cannot be made or is another user's or shared with every
    // user (world-writable), with `error` saying why.
    [[nodiscard]] static std::optional<std::filesystem::path> Ensure(std::string* error = nullptr);

    // Creates `folder` and its parents; the last one owner-only. For callers with folders of
    // their own inside the data folder.
    [[nodiscard]] static bool Create(const std::filesystem::path& folder, std::string* error = nullptr);
};
