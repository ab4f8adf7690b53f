#pragma once
// The command line of the pemtar binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    std::optional<int64_t> frames;      // run this many frames, then exit 0
    std::optional<std::string> dataDir;
    std::optional<uint64_t> seed;
    std::optional<std::string> screenshotPath;
    std::vector<std::string> links;     // deep links handed to the app (pemtar://... arguments)
    std::vector<std::string> sounds;    // named sounds played once the game has started
    std::optional<std::string> open;    // a screen or dialog opened once the game has started
    bool showHelp = false;
};

struct AppOptionsResult {
    std::optional<AppOptions> options;  // empty: the command line was refused
    std::string error;                  // why, for the usage message
};

[[nodiscard]] AppOptionsResult ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();
