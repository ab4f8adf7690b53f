// The referral dialog's set-up with 50 invited players. Its server steps are spread over frames
// by their awaits (here, offline, they fail at once and the path is drawn from the facade's
// records); the frame that costs is the one that builds the 25 rows and places every player (avatars from the row template, their looks loaded, the path laid out and drawn by the
// headless software renderer), and then the frames while the avatars' pictures arrive and the
// path scrolls to its row. Goal: no frame over 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "framework/core/ServiceLocator.h"
#include "referral/Popup_Referral.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServerReferral.h"

namespace {

constexpr int kPlayers = 50;

// A facade holding the records of 50 invited players spread over the path: some waiting on a
// reward row, some with everything claimed on the row of their level, some just invited.
std::map<std::string, NakamaUserData> Invite(NakamaManager& nakama) {
    nakama.claimableRewardDataReferralDictionary =
        NakamaManager::ProcessReferralRewardsConfigListItemsJson(TestServerReferral::DefaultConfig().dump());
    nakama.selfNakamaUserData = std::make_shared<NakamaUserData>("me", "20482049", "من", "cosmetic_avatar_default", 14);
    const char* rows[] = {"reached_level_2", "reached_level_5", "reached_level_10", "reached_level_15", "reached_level_20",
                          "reached_level_25"};
    const int32_t levels[] = {2, 5, 10, 15, 20, 25};
    std::map<std::string, NakamaUserData> profiles;
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = "invited-" + std::to_string(i);
        const int kind = i % 3;
        const int row = i % 6;
        nakama.invitedPlayersDictionary[id] = ReferralInvitedPlayers(
            id, DateTime::FromUnixSeconds(0), kind == 2 ? ReferralProgressionType::JustInvited : ReferralProgressionType::ReachedLevel5);
        if (kind != 2) {
            nakama.userRewardsDictionary[id][rows[row]] =
                ReferralRewardItem(id, rows[row], kind == 1, DateTime::FromUnixSeconds(0), levels[row]);
        }
        NakamaUserData profile(id, id, "بازیکن " + std::to_string(i), i % 2 ? "cosmetic_avatar_default" : "cosmetic_avatar_opponent_boy",
                               kind == 2 ? 1 + i % 25 : levels[row] + 1);
        profile.Frame = "cosmetic_frame_default";
        profiles[id] = profile;
    }
    return profiles;
}

struct Stage {
    explicit Stage(bool render) : driver(SceneDriver::Options{.render = render}) {
        ServiceLocator::Clear();
        ServiceLocator::Init();
        nakama = std::make_shared<NakamaManager>();
        ServiceLocator::Register(nakama);
        profiles = Invite(*nakama);
        driver.RegisterAssetServices();
        driver.OpenScreen<Panel_Authenticate>();
    }
    ~Stage() { ServiceLocator::Clear(); }
    Popup_Referral& Open() {
        auto* dialog = driver.Coordinator().OpenPopup<Popup_Referral>();
        dialog->invitedUserIDNakamaUserDataDict = profiles;
        return *dialog;
    }

    SceneDriver driver;
    std::shared_ptr<NakamaManager> nakama;
    std::map<std::string, NakamaUserData> profiles;
};

double Milliseconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The frame that builds the rows and places the players.
void BM_ReferralDialogBuildFrame(benchmark::State& state) {
    Stage stage(state.range(0) != 0);
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto& dialog = stage.Open();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        dialog.Setup();
        stage.driver.Frames(1);
        longest = std::max(longest, Milliseconds(std::chrono::steady_clock::now() - start));
        state.PauseTiming();
        stage.driver.Coordinator().CloseAllPopup();
        stage.driver.Step(0.5);
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longest;
}
// 1: drawn by the headless software renderer; 0: the layout and the draw list alone.
BENCHMARK(BM_ReferralDialogBuildFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The frames after it, while the avatars' pictures arrive and the path scrolls: the longest.
void BM_ReferralDialogLaterFrames(benchmark::State& state) {
    Stage stage(state.range(0) != 0);
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.Open().Setup();
        stage.driver.Frames(1);
        state.ResumeTiming();
        for (int frame = 0; frame < 30; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            stage.driver.Frames(1);
            longest = std::max(longest, Milliseconds(std::chrono::steady_clock::now() - start));
        }
        state.PauseTiming();
        stage.driver.Coordinator().CloseAllPopup();
        stage.driver.Step(0.5);
        state.ResumeTiming();
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(BM_ReferralDialogLaterFrames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
