// The matchmaking rating's configuration and a player's recent results come from the game
// server; the voice chat's per-seat mute flags come from the stored settings, which a user may
// have edited. Each reader ends in a value or a std::runtime_error, and a configuration that
// reads rates any recent results into a tier and difficulty that exist.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/StoredSettings.h"
#include "fuzz/FuzzScratchFolder.h"
#include "match/MMRData.h"
#include "match/PhotonVoicePlayerStates.h"

namespace {

// The settings live in memory only: the data folder is one of the process's own, never written.
void UsePrivateDataFolder() {
    static const FuzzScratchFolder folder("rating");
    static const bool once = (DataFolder::SetOverride(folder.path), true);
    (void)once;
}

void RateEveryWay(const MMRData& data, const std::vector<int32_t>& results) {
    for (float draw : {0.0f, 0.5f, 1.0f}) {
        RatedSearch search;
        try {
            search = RateSearch(data, results, draw);
        } catch (const std::runtime_error&) {
            continue;  // a configuration without a tier's rate or pool says so
        }
        if (static_cast<int32_t>(search.tier) < 0 || static_cast<int32_t>(search.tier) > 3) std::abort();
        if (static_cast<int32_t>(search.difficulty) < 0 || static_cast<int32_t>(search.difficulty) > 3) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ConsoleCapture quiet;  // the refusals' warnings would flood the output
    quiet.Clear();
    UsePrivateDataFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::vector<int32_t> results;
    try {
        results = RecentResultsJson(text);
    } catch (const std::runtime_error&) {
    }
    try {
        const auto config = MmrDataConfigJson(text);
        // Each arena against the input's own results, none, and more than any count it names.
        for (const auto& [name, arena] : config.Arenas) {
            RateEveryWay(arena, results);
            RateEveryWay(arena, std::vector<int32_t>(30, 1));
            RateEveryWay(arena, {});
        }
    } catch (const std::runtime_error&) {
    }
    RateEveryWay(MMRData{}, results);

    StoredSettings::Shared().SetString(PhotonVoicePlayerStates::_key, text);
    PhotonVoicePlayerStates::Load();
    for (const auto& [seat, muted] : PhotonVoicePlayerStates::photonVoicePlayerStateDict) {
        if (PlayerIDName(seat).empty()) std::abort();
        (void)muted;
    }
    return 0;
}
