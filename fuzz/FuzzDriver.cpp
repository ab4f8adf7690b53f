// A stand-in for libFuzzer's driver when the build is not made with clang's -fsanitize=fuzzer:
// replays every file of the given corpus folders, then a bounded number of inputs derived from
// them by simple mutations (truncation, byte flips, splices), with a fixed seed so a run repeats.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

// Defined by the fuzz target this driver is linked with; its return value is ignored here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// A file that can't be opened yields an empty vector, and so counts as an empty input.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Run(const std::vector<uint8_t>& input) {
    LLVMFuzzerTestOneInput(input.empty() ? nullptr : input.data(), input.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> corpus;
    // Each argument may be a single file or a folder searched recursively; anything else, such as
    // a missing path, is skipped.
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        if (std::filesystem::is_regular_file(root)) {
            corpus.push_back(ReadFile(root));
            continue;
        }
        if (!std::filesystem::is_directory(root)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.is_regular_file()) corpus.push_back(ReadFile(entry.path()));
        }
    }
    // The empty input also keeps the corpus from being empty, which the modulo by corpus.size()
    // below relies on, even with no arguments.
    corpus.push_back({});
    for (const auto& input : corpus) Run(input);

    // The draws also depend on the corpus's size and order, so adding a file changes the mutated
    // inputs.
    std::mt19937 rng(12345);
    constexpr int kMutations = 20000;
    for (int i = 0; i < kMutations; ++i) {
        // A copy, so edits never build up in the corpus from one round to the next.
        std::vector<uint8_t> input = corpus[rng() % corpus.size()];
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            switch (rng() % 5) {
                case 0:
                    // The new length is strictly shorter: 10 bytes become 0 to 9.
                    if (!input.empty()) input.resize(rng() % input.size());
                    break;
                case 1:
                    if (!input.empty()) input[rng() % input.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
                    break;
                case 2:
                    if (!input.empty()) input[rng() % input.size()] = static_cast<uint8_t>(rng());
                    break;
                case 3: {
                    const auto& other = corpus[rng() % corpus.size()];
                    if (!other.empty()) {
                        // Inserts the tail of another entry before a byte of this one: "abcd" with
                        // at 2, and "wxyz" with from 1, give "abxyzcd".
                        size_t from = rng() % other.size();
                        size_t at = input.empty() ? 0 : rng() % input.size();
                        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                                     other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                    }
                    break;
                }
                default:
                    // The literal holds 29 characters, so the index stops short of its terminating
                    // null. They are characters JSON text uses, which helps mutated JSON stay
                    // close to parseable.
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(input.empty() ? 0 : rng() % input.size()),
                                 static_cast<uint8_t>("{}[]\":,0123456789-etrufalsn \\"[rng() % 29]));
                    break;
            }
        }
        Run(input);
    }
    // The corpus count includes the added empty input: three files print as 4.
    std::printf("replayed %zu corpus inputs and %d mutations\n", corpus.size(), kMutations);
    return 0;
}
