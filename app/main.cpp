// pemtar: boots the engine and runs frames until the window closes or --frames is reached.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameHost.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = ParseAppOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "pemtar: %s\n%s", parsed.error.c_str(), AppUsage().c_str());
        return 2;
    }
    const AppOptions& options = *parsed.options;
    if (options.showHelp) {
        std::printf("%s", AppUsage().c_str());
        return 0;
    }

    auto created = GameHost::Create(options);
    if (!created.host) {
        std::fprintf(stderr, "pemtar: %s\n", created.error.c_str());
        return 1;
    }
    return created.host->Run();
}
