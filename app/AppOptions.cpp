/*
 * Reads the argument list once, left to right, into an AppOptions, and stops at the first argument
 * it cannot take with an error text instead of options. An option that needs a value consumes the
 * argument after it, and a bare argument counts as a link when it contains "://". Nothing is acted
 * on here: the parsed values are only handed back.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace {

// The whole text must be the number: "12x" stops at the x, so ptr is not end and the result is
// false. Empty text, a leading space or plus sign, and a value too large for T also fail, as does
// "-1" for an unsigned T.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string AppUsage() {
    return "usage: pemtar [options] [link]\n"
           "  --headless          run without a window or sound (software rendering)\n"
           "  --frames N          run N frames, then exit\n"
           "  --data-dir DIR      keep settings and caches in DIR (default: $PEMTAR_DATA_DIR or the XDG data folder)\n"
           "  --seed N            seed the game's random source\n"
           "  --screenshot PATH   write the last frame to PATH as PNG\n"
           "  --sound NAME        play the named sound once the game has started (checks the audio set-up)\n"
           "  --open NAME         open the named screen (Panel_...) or dialog (Popup_...) once the game has started\n"
           "  --help              show this text\n"
           "  link                a deep link of the app's scheme, handled as if the system had opened it\n";
}

AppOptionsResult ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves the loop's own index, so the value is not read again as an argument. It takes
        // whatever comes next: "--data-dir --headless" names a folder "--headless". Returns false
        // when the option is last.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad argument after --help still gives an error and no options.
            options.showHelp = true;
        } else if (arg == "--frames") {
            int64_t frames = 0;
            // Zero is accepted. Negative counts are refused, as GameHost::Run passes -1 to the
            // loop when no count was given.
            if (!value(text) || !ParseNumber(text, frames) || frames < 0) return {std::nullopt, "--frames needs a whole number"};
            options.frames = frames;
        } else if (arg == "--seed") {
            uint64_t seed = 0;
            if (!value(text) || !ParseNumber(text, seed)) return {std::nullopt, "--seed needs a whole number"};
            options.seed = seed;
        } else if (arg == "--data-dir") {
            if (!value(text) || text.empty()) return {std::nullopt, "--data-dir needs a folder"};
            options.dataDir = text;
        } else if (arg == "--screenshot") {
            if (!value(text) || text.empty()) return {std::nullopt, "--screenshot needs a file path"};
            options.screenshotPath = text;
        } else if (arg == "--sound") {
            if (!value(text) || text.empty()) return {std::nullopt, "--sound needs a sound name"};
            // Repeated --sound options add up in order; for the single-valued options the last one
            // wins.
            options.sounds.push_back(text);
        } else if (arg == "--open") {
            if (!value(text) || text.empty()) return {std::nullopt, "--open needs a screen or dialog name"};
            options.open = text;
        } else if (arg.rfind("--", 0) == 0 || arg.rfind("-", 0) == 0) {
            return {std::nullopt, "unknown option " + arg};
        } else if (arg.find("://") != std::string::npos) {
            options.links.push_back(arg);
        } else {
            return {std::nullopt, "unexpected argument " + arg};
        }
    }
    return {options, {}};
}
