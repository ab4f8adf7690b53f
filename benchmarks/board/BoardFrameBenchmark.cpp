// One frame of a finished 8 x 8 board with every view on it busy: 144 drawn lines wiggling, 64
// box fills, 64 badges shaking, 81 dots, a flashing hint line with its glow, and the frame's draw
// list built through the camera, as the game's main loop runs it.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "board/AvatarData.h"
#include "board/BadgePresenter.h"
#include "board/BoardTemplates.h"
#include "board/GameController.h"
#include "board/GameCosmeticManager.h"
#include "board/PemtarPresenter.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/world/Camera.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"

namespace {

// Plays a whole four-seat game to its end on a virtual clock, then steps the loop one frame at a
// time for the benchmark to time. The constructor does everything that is not measured: it loads
// the configuration, sets the camera, lets the rules choose lines while the board view shows each
// one, and runs frames until the opening effects have settled. Frame() then reuses the badge
// pointers gathered there, so the board has to stay alive as long as this struct.
struct FullBoard {
    FullBoard() : catalogue(AssetCatalogue::DefaultRoot()), renderer(&scene, &loop) {
        RegisterBoardTemplates(catalogue);
        auto config = catalogue.LoadDataAsync<PemtarPresenterConfigScriptableObject>(
                                   "PemtarPresenterConfigScriptableObject_8x8")
                          .WaitForCompletion();
        // The benchmark program's main catches this and ends with status 1, so missing data never
        // yields a figure.
        if (!config) throw std::runtime_error("no board configuration in " + AssetCatalogue::DefaultRoot().string());
        auto& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.AddComponent<Camera>().orthographicSize = config->cameraSize;
        cameraObject.SetPosition(config->cameraPosition);
        auto data = catalogue.LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
        auto cosmetics = std::make_shared<GameCosmeticManager>(
            std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), data));
        std::map<PlayerID, AvatarData> seats;
        for (int p = 1; p <= 4; ++p) seats[static_cast<PlayerID>(p)] = AvatarData({}, static_cast<PlayerID>(p), 0, 3);
        (void)cosmetics->Setup(seats, 4);
        board = catalogue.Instantiate(BoardTemplateKeys::Board)->GetComponent<PemtarPresenter>();
        board->Setup(config, 4, cosmetics, PlayerID::Player_One);

        GameController rules(config->pemtarConfig, [](const PlayerScores&) {}, 4);
        // Seeded before the rules are first asked for a line, so whatever they draw from the
        // shared generator repeats from run to run.
        Random::Shared().Seed(3);
        PlayerID seat = rules.ChangeTurn();
        // The condition itself adds the line to the rules; the first refused line ends the game.
        for (auto line = rules.GetIntelligentLine(70); rules.TryAddLine(line).first; line = rules.GetIntelligentLine(70)) {
            board->OnSelectLine(seat, line);
            auto [closed, boxes] = rules.CaptureBox(seat, line);
            // A seat that closes a box draws again; otherwise the turn passes on.
            if (closed) board->OnCaptureBoxInstantly(seat, boxes);
            else seat = rules.ChangeTurn();
        }
        for (int i = 0; i < 30; ++i) loop.RunFrame();  // the captures' fades and pops are over
        board->OnShowHint(seat, {true, 3, 3});
        for (int i = 0; i < 90; ++i) loop.RunFrame();  // the tracer has arrived
        for (auto& [key, view] : board->linePresenterDictionary) {
            if (auto* line = view.Get()) {
                line->duration = 1e6f;  // a wiggle for the whole run
                line->OnPressSelectedLine();
            }
        }
        badges = board->badgeParentTransform->GetComponentsInChildren<BadgePresenter>();
        // The wiggles' first frame runs here, outside the measurement.
        loop.RunFrame();
    }

    void Frame() {
        // Counting before the test puts the first shake on call 24, the next on 48.
        if (++frames % 24 == 0) {
            for (auto* badge : badges) badge->OnMouseDown();
        }
        loop.RunFrame();
    }

    ConsoleCapture console;  // the drawing's log lines stay out of the figures
    // Declared ahead of the scene, tweens and renderer, which are built on it; reverse destruction
    // lets it outlive them.
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    TweenSystem tweens{loop, 3200};
    AssetCatalogue catalogue;
    SceneRenderer renderer;
    PemtarPresenter* board = nullptr;
    std::vector<BadgePresenter*> badges;
    int frames = 0;
};

void BM_FullBoardFrame(benchmark::State& state) {
    FullBoard full;
    // The counters below are read after this loop, so they describe the state the last frame left.
    for (auto _ : state) full.Frame();
    state.counters["tweens"] = static_cast<double>(full.tweens.ActiveCount());
    state.counters["draws"] = static_cast<double>(full.renderer.LastFrame().Size());
    state.counters["lines"] = static_cast<double>(full.board->linePresenterDictionary.size());
}
BENCHMARK(BM_FullBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
