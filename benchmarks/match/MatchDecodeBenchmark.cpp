// A rejoin snapshot is the largest message a match sends: four seats with their users, the
// whole 8 by 8 board half played, and the boxes. Reading it must stay far below a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "match/MatchMessageCodec.h"
#include "match/MatchMessageReader.h"

namespace {

std::string FourSeatRejoin() {
    constexpr int32_t boxes = 8;
    RejoinSnapshot snapshot;
    snapshot.your_player_id = PlayerID::Player_Two;
    snapshot.rejoin_data = "rejoin";
    snapshot.start.player_number = 4;
    snapshot.start.dot_count = boxes;
    snapshot.start.hint_cost = 10;
    // Seats count from 1 because the number is cast straight to PlayerID.
    for (int32_t seat = 1; seat <= 4; ++seat) {
        auto id = static_cast<PlayerID>(seat);
        ApiUser user;
        user.Id = "6bb5a1c2-0000-4000-8000-00000000000" + std::to_string(seat);
        user.Username = "player" + std::to_string(seat);
        user.DisplayName = "بازیکن " + std::to_string(seat);
        user.AvatarUrl = "Avatar_0" + std::to_string(seat);
        user.Metadata = R"({"level":12,"xp":3400,"avatar":"Avatar_01","frame":"Frame_02","badge":"Badge_03",)"
                        R"("line":"Line_01","board":"Board_02","voice_chat":true})";
        user.CreateTime = user.UpdateTime = "1766000000";
        snapshot.start.players_nakama_api_user[id] = user;
        snapshot.start.player_scores[id] = seat * 3;
        snapshot.start.player_health[id] = 3;
        snapshot.start.player_fold_costs[id] = 5;
    }
    snapshot.arena_name = "4_8_0";
    snapshot.current_turn_player_id = PlayerID::Player_Three;
    snapshot.horizontal_lines.assign(boxes, std::vector<LineData>(boxes + 1));
    snapshot.vertical_lines.assign(boxes + 1, std::vector<LineData>(boxes));
    snapshot.boxes.assign(boxes, std::vector<BoxData>(boxes));
    for (int32_t x = 0; x < boxes; ++x) {
        for (int32_t y = 0; y < boxes; ++y) {
            // A checkerboard: 32 lines are set. As x + y is even here, the first field is only
            // ever 1 or 3.
            if ((x + y) % 2 == 0) snapshot.horizontal_lines[x][y] = LineData{1 + (x + y) % 4, true};
            // Set where x or y is a multiple of 3, 39 of the 64 places visited. At x = 5, y = 3
            // the product is 15, so the line is set with 1 + 5 % 4 = 2.
            if ((x * y) % 3 == 0) snapshot.vertical_lines[x][y] = LineData{1 + x % 4, true};
            // The first three columns are owned, 24 boxes or six for each seat, and the other 40
            // are unspecified.
            snapshot.boxes[x][y] = BoxData{x < 3 ? static_cast<PlayerID>(1 + y % 4) : PlayerID::Player_Unspecified, x, y};
        }
    }
    snapshot.last_sent_select_line_message = SelectLineMessage{{}, PlayerID::Player_Two, 3, 4, true};
    // Reads the map filled by the seat loop, so it has to come after it.
    snapshot.left_user_ids = {snapshot.start.players_nakama_api_user[PlayerID::Player_Four].Id};
    return MatchMessageCodec::Encode(snapshot);
}

void BM_DecodeFourSeatRejoin(benchmark::State& state) {
    // Encoded once, outside the loop, so that only reading is timed.
    const std::string body = FourSeatRejoin();
    for (auto _ : state) {
        auto message = ReadMatchMessage(101, body);
        // A refused message would end early and look fast, so it stops the run with the reader's
        // reason instead of being timed.
        if (message.handling == ReceivedMatchHandling::Refused) {
            state.SkipWithError(message.why.c_str());
            break;
        }
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
    state.counters["body_bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_DecodeFourSeatRejoin)->Unit(benchmark::kMicrosecond);

}  // namespace
