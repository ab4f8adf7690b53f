// Whatever a match message holds, reading it ends in a record or a refusal with a reason: no
// exception escapes, nothing crashes. The first byte picks the op code (every member and a few
// numbers no member has); the rest is the body. The same body is also read as the arena list.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Console.h"
#include "match/ArenaDatas.h"
#include "match/MatchMessageReader.h"

namespace {

constexpr std::array<int64_t, 37> kOpCodes{100, 101, 102, 103, 104, 106, 107, 108, 109, 110, 111, 112, 113,
                                           114, 116, 117, 118, 119, 120, 121, 122, 500, 501, 504, 505, 507,
                                           508, 509, 1001, 700, 701, 702, 703, 105, 115, 9999, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ConsoleCapture quiet;  // the refusals' warnings would flood the output
    quiet.Clear();
    if (size == 0) return 0;
    const int64_t opCode = kOpCodes[data[0] % kOpCodes.size()];
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const SeatMap<std::string> players{{PlayerID::Player_One, "a"}, {PlayerID::Player_Two, "b"}};
    auto message = ReadMatchMessage(opCode, body, players);
    if (message.handling == ReceivedMatchHandling::Refused && message.why.empty()) std::abort();
    try {
        (void)ProcessArenaJson(body);
    } catch (const ArenaDataError&) {
        // refused with its message: the expected ending for a bad list
    }
    return 0;
}
