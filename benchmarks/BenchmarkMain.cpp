// The main of every benchmark program. Its data (assets, fixtures) is found without any
// setting: PEMTAR_SOURCE_DIR when set, else the source folder the program was built from. A
// program that cannot find it, a benchmark that reports an error and one that throws end with a
// message and status 1, so a scripted run cannot take a failure for a figure.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Counts the runs that reported an error while the console shows every run as usual.
class CountingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.error_occurred) ++failed;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    int failed = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const char* given = std::getenv("PEMTAR_SOURCE_DIR");
    const std::filesystem::path source = given && *given ? given : PEMTAR_BENCHMARK_SOURCE_DIR;
    std::error_code ec;
    if (!std::filesystem::is_directory(source / "assets", ec)) {
        std::fprintf(stderr, "%s: no assets folder in %s; set PEMTAR_SOURCE_DIR to the source folder\n", argv[0],
                     source.c_str());
        return 1;
    }
    ::setenv("PEMTAR_SOURCE_DIR", source.c_str(), 0);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CountingReporter reporter;
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        benchmark::Shutdown();
        return 1;
    }
    benchmark::Shutdown();
    if (reporter.failed > 0) {
        std::fprintf(stderr, "%s: %d benchmark(s) reported an error\n", argv[0], reporter.failed);
        return 1;
    }
    return 0;
}
