/*
 * Runs a game on one phone: sets up the board, the player bar and the game model, then serves as
 * the model's view side. The model's commands call the view methods here; each step updates the
 * board or bar and calls done, which lets the rules queue the next step. A wait is answered by a
 * touch on the board or by a delayed bot pick. Setup may suspend while cosmetics load, and dialogs
 * and tweens answer late, so callbacks hold the screen weakly or are tied to its lifetime. Board
 * and background live outside the screen's own object and are destroyed explicitly.
 */
#include "board/Panel_OfflineGame.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "board/BoardSound.h"
#include "board/BoardTemplates.h"
#include "board/Popup_FinishGame.h"
#include "board/Popup_LeaveMatch.h"
#include "board/SelfNakamaUserData.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/world/Camera.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "server/NakamaUserData.h"

namespace {

const Color kLogColor{255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1};
const Color kBotLogColor{1, 0, 0, 1};

// Returns an owned string, so the log lines can join it with + and the score map can use it as a
// key.
std::string SeatName(PlayerID seat) { return std::string(PlayerIDName(seat)); }

}  // namespace

void Panel_OfflineGame::OnCreated() {
    Panel::OnCreated();
#ifndef NDEBUG
    // Debug builds report unset editor fields at creation; the code below tests the bar for null
    // at each use, so a missing one costs only its display.
    CheckEditorFields(kTemplateKey, {{"boardTemplate", !boardTemplate.empty()},
                                     {"settingButton", settingButton.Get() != nullptr},
                                     {"avatarContoller", avatarContoller.Get() != nullptr}});
#endif
}

// ---- set-up -----------------------------------------------------------------------------------

void Panel_OfflineGame::Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                              GamePlatform platform, int players) {
    FireAndForget(SetupAsync(std::move(config), platform, players));
}

// Hands the coroutine a weak reference instead of this, so a suspended setup does not depend on
// the screen staying alive.
Task<void> Panel_OfflineGame::SetupAsync(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                         GamePlatform platform, int players) {
    return SetupCore(WeakRef(this), std::move(config), platform, players);
}

Task<void> Panel_OfflineGame::SetupCore(WeakRef<Panel_OfflineGame> self,
                                        std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                        GamePlatform platform, int players) {
    if (!self) co_return;
    // One screen runs one game. A second setup would replace the model and leave the first board
    // in the scene.
    if (self->isSetUp) {
        GlobalLogger::LogError("Panel_Game :: Setup called again; the game already runs");
        co_return;
    }
    if (!config || (players != 2 && players != 4) ||
        (platform != GamePlatform::OfflineBot && platform != GamePlatform::OfflineLocal)) {
        GlobalLogger::LogError("Panel_Game :: Setup refused: a board, OfflineBot or OfflineLocal and 2 or 4 players");
        co_return;
    }
    // Set only after the arguments have passed, so a refused call can be followed by a good one,
    // and before the first co_await, so a second call during the cosmetics load is already turned
    // away.
    self->isSetUp = true;
    const NakamaUserData own = GetSelfNakamaUserDataOffline();

    // 1. Analytics.
    const int boxesPerSide = config->pemtarConfig.xVerticesCount - 1;
    // A row of n dots bounds n - 1 boxes: 6 dots per row in a two-player game are reported as
    // "5_2".
    if (auto bi = ServiceLocator::TryFind<BIManager>()) {
        bi->GameAnalyticsDesign("Match", std::string(GamePlatformName(platform)), "Start",
                                std::to_string(boxesPerSide) + "_" + std::to_string(players),
                                std::to_string(own.Level));
    }
    // 2. Presence, not awaited.
    if (auto server = IGameServer::Find()) FireAndForget(server->UpdateSelfStatus(FriendStatus::OfflineMatch));

    // 3. The game's kind and the seats on the player bar.
    self->presenterConfig = config;
    self->gamePlatform = platform;
    self->playerNumber = players;
    std::map<PlayerID, AvatarData> seats;
    // The bar assigns the seats their avatar data, so it must be set up before the map is copied
    // from it. Without a bar the map stays empty.
    if (auto* bar = self->avatarContoller.Get()) {
        bar->SetupOffline(platform, players);
        seats = bar->MapPlayerIDAvatarDataDictionary;
    }

    // 4. The seats' cosmetics; the background once they are in.
    auto cosmetics = std::make_shared<GameCosmeticManager>();
    // The screen shares the manager, while the local pointer keeps it alive through the await
    // below even if the screen goes meanwhile.
    self->gameCosmeticManager = cosmetics;
    co_await cosmetics->Setup(std::move(seats), players);
    // The screen may have been destroyed during the await; from here to the end nothing suspends,
    // so one check is enough.
    if (!self) co_return;
    self->ShowBackground();

    // 5. The camera for the board.
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->SetCameraProperties(*config);

    // 6. The board.
    GlobalLogger::Log("Panel_Game :: Setup");
    GlobalLogger::Log("Panel_Game :: Setup PemtarPresenter");
    auto* coordinator = ClientCoordinator::Instance();
    auto* holder = coordinator ? coordinator->sceneDataHolder.Get() : nullptr;
    GameObject* parent = holder ? holder->gameHolder.Get() : nullptr;
    auto* catalogue = AssetCatalogue::Current();
    GameObject* board = catalogue ? catalogue->Instantiate(self->boardTemplate, parent) : nullptr;
    auto* presenter = board ? board->GetComponent<PemtarPresenter>() : nullptr;
    if (!presenter) {
        GlobalLogger::LogError("Panel_Game :: the board template " + self->boardTemplate + " has no PemtarPresenter");
        // An instance without the presenter cannot be played on, and no reference to it has been
        // stored yet, so it is removed here.
        if (board) board->Destroy();
        co_return;
    }
    // Weak, because the scene owns the board and may drop it first; the view methods look it up
    // again on each call.
    self->boardInstance = WeakRef(board);
    self->pemtarPresenter = WeakRef(presenter);

    // 7. The game model and its loop.
    GlobalLogger::Log("Panel_Game :: GameModel");
    self->StartModel();

    // 8, 9.
    BoardSound::Play("OFFLINE-MATCH-START");
    std::optional<OfflineGameBotIntelligenceData> configured;
    // Without a server, or when it has no configuration to give, the bots play at the default of
    // 90 percent. Setting this after the game has started is early enough, since a bot's strength
    // is read only when its pick delay has run out.
    if (auto server = IGameServer::Find()) configured = server->BotIntelligenceData();
    self->botIntelligence = configured ? *configured : OfflineGameBotIntelligenceData::CreateDefault();
}

// The order matters: the model needs its view port and the invoker needs the command queue before
// StartGame queues the first command. From then on the completion of one command queues the next:
// start, turn, wait, line, and so on. Needs presenterConfig and playerNumber to be set.
void Panel_OfflineGame::StartModel() {
    gameModel = std::make_unique<GameModel>(presenterConfig->pemtarConfig, playerNumber);
    gameModel->SetGamePort(*this);
    commandInvoker.Setup(gameModel->Commands());
    gameModel->CommandPort().StartGame();
}

// Uses the board cosmetic of the phone's own seat, whoever else plays. Must run after the
// cosmetics have loaded; with no picture the game simply has no background.
void Panel_OfflineGame::ShowBackground() {
    auto board = gameCosmeticManager ? gameCosmeticManager->GetBoardCosmeticScriptableObject(SelfPlayerID) : nullptr;
    auto sprite = board ? board->GetGameBackgroundSprite() : nullptr;
    if (!sprite) return;
    auto* coordinator = ClientCoordinator::Instance();
    auto* holder = coordinator ? coordinator->sceneDataHolder.Get() : nullptr;
    GameObject* parent = holder ? holder->gameHolder.Get() : nullptr;
    GameObject& object =
        parent ? parent->CreateChild("GameBackground") : GetGameObject().GetScene().CreateObject("GameBackground");
    auto& picture = object.AddComponent<SpriteRenderer>();
    picture.sprite = sprite;
    // A low order, so that the picture is drawn behind renderers with a higher one.
    picture.sortingOrder = -100;
    // Fills the board's view: centred on the camera, as tall as it sees (the picture is taller
    // than wide, as the screen is).
    if (presenterConfig) {
        object.SetPosition({presenterConfig->cameraPosition.x, presenterConfig->cameraPosition.y, 0});
        const float height = sprite->WorldSize().y;
        // A picture without height would make the scale a division by zero. The camera sees
        // cameraSize above and below its centre, so with a size of 5 and a picture 20 units tall
        // the scale is 2 * 5 / 20 = 0.5, the same for both axes to keep its proportions.
        if (height > 0) {
            const float scale = 2 * presenterConfig->cameraSize / height;
            object.SetLocalScale({scale, scale, 1});
        }
    }
    gamebackgroundImage = WeakRef(&picture);
}

// May be called more than once: the references are emptied, so a second call finds nothing to
// destroy. View steps that arrive afterwards find no board and skip it.
void Panel_OfflineGame::DestroyBoard() {
    if (auto* board = boardInstance.Get()) board->Destroy();
    if (auto* background = gamebackgroundImage.Get()) background->GetGameObject().Destroy();
    boardInstance = {};
    pemtarPresenter = {};
    gamebackgroundImage = {};
}

// ---- the loop's view side ---------------------------------------------------------------------

void Panel_OfflineGame::StartGame(std::function<void()> done) {
    BoardSound::Play("MATCH-START-GAME");
    GlobalLogger::Log("Panel_Game :: StartGame", kLogColor);
    // The board must be set up before it is told of the start. Without a board the step still
    // reports done, so the rules do not stall here.
    if (auto* board = pemtarPresenter.Get()) {
        board->Setup(presenterConfig, playerNumber, gameCosmeticManager, PlayerID::Player_One);
        board->OnStartGame(SelfPlayerID);
    }
    done();
}

void Panel_OfflineGame::SelectPlayerTurn(PlayerID seat, std::function<void()> done) {
    GlobalLogger::Log("Panel_Game :: SelectPlayerTurn playerID : " + SeatName(seat), kLogColor);
    if (auto* board = pemtarPresenter.Get()) board->OnTurnChanged(seat);
    // Reported at once, so the rules do not wait for the board or the bar to finish showing the
    // turn.
    done();
    if (auto* bar = avatarContoller.Get()) bar->OnSelectPlayerTurn(seat, TurnTimeNormalSec, 0);
}

void Panel_OfflineGame::WaitForSelect(PlayerID seat, PickHandler onPick, std::vector<LineModel> freeLines) {
    // In a local game a person picks for each seat; in a bot game only the phone's own seat is
    // picked by touch and the others go to the bot branch. In both branches the answer goes
    // through onPick, which ends the wait.
    const bool local = gamePlatform == GamePlatform::OfflineLocal;
    const bool bot = gamePlatform == GamePlatform::OfflineBot && seat != SelfPlayerID;
    if (local || (gamePlatform == GamePlatform::OfflineBot && !bot)) {
        GlobalLogger::Log("Panel_Game :: WaitForSelect playerID : " + SeatName(seat), kLogColor);
        auto* board = pemtarPresenter.Get();
        // With no board there is nothing to touch, so the wait stays unanswered and the game
        // rests.
        if (!board) return;
        auto self = WeakRef(this);
        board->OnWaitForSelectOffline(
            seat,
            [self, onPick](PlayerID picker, DoneActionType how, std::optional<LineModel> line) {
                if (!self) return;
                GlobalLogger::Log("<color=green>Panel_Game WaitForSelect button clicked OnWaitForSelect " +
                                      std::string(DoneActionTypeName(how)) + "</color> ",
                                  kLogColor);
                // The bar's countdown ends before the pick is passed on, because onPick moves the
                // game to its next step. A pick that ended by timeout takes this same path.
                if (auto* bar = self->avatarContoller.Get()) bar->CancelOnWaitForSelect(picker);
                onPick(picker, how, std::move(line));
            },
            std::move(freeLines), TurnTimeNormalSec);
        if (auto* bar = avatarContoller.Get()) bar->OnWaitForSelect(seat, TurnTimeNormalSec);
        return;
    }
    if (!bot) return;
    GlobalLogger::Log("Panel_Game :: WaitForSelect playerID : " + SeatName(seat), kBotLogColor);
    // Tied to the screen: a pick still pending when the player leaves is dropped with it.
    Tween::DelayedCall(this, BotPickDelaySeconds, [this, seat, onPick] {
        // Leaving resets the model while the screen may still exist until the main screen is open,
        // so a pick can come due without a game.
        if (!gameModel) return;
        GlobalLogger::Log("<color=green>Panel_Game WaitForSelect BOT </color> ", kLogColor);
        if (auto* bar = avatarContoller.Get()) bar->CancelOnWaitForSelect(seat);
        // The line is chosen now, not when the wait began. The strength is a chance in percent: at
        // 90 about nine picks in ten are the hint line, the rest random free lines.
        const LineModel line = gameModel->Controller().GetIntelligentLine(GetIntelligenceByPlayerID(seat));
        onPick(seat, DoneActionType::Clicked, line);
    });
    // The bar shows a bot the same turn time as a person, although its pick comes after the fixed
    // delay.
    if (auto* bar = avatarContoller.Get()) bar->OnWaitForSelect(seat, TurnTimeNormalSec);
}

void Panel_OfflineGame::SelectLine(PlayerID seat, LineModel line, std::function<void()> done) {
    BoardSound::Play("MATCH-SELECT-LINE");
    GlobalLogger::Log("Panel_Game :: SelectLine playerID : " + SeatName(seat) + " : " + line.ToJson(), kLogColor);
    if (auto* board = pemtarPresenter.Get()) board->OnSelectLine(seat, line);
    // The next rule step, the check for closed boxes, hangs on this call and does not wait for the
    // line's animation.
    done();
}

void Panel_OfflineGame::CaptureBox(PlayerID seat, std::vector<BoxPosition> boxes, std::function<void()> done) {
    GlobalLogger::Log("Panel_Game :: CaptureBox playerID : " + SeatName(seat) + " : " + BoxesToJson(boxes), kLogColor);
    // The boxes are moved away here, so the log line above has to read them first.
    if (auto* board = pemtarPresenter.Get()) board->OnCaptureBox(seat, std::move(boxes));
    done();
}

void Panel_OfflineGame::FinishGame(PlayerID winner) {
    GlobalLogger::Log("Panel_Game :: FinishGame playerID : " + SeatName(winner), kLogColor);
    // Seen from the phone's own seat, in local games too: a win by another seat counts as Looser
    // there, and the dialog also receives the winner to tell the seats apart.
    const GameFinishState outcome = winner == PlayerID::Player_Unspecified ? GameFinishState::Tie
                                    : winner == SelfPlayerID               ? GameFinishState::Winner
                                                                           : GameFinishState::Looser;
    auto* board = pemtarPresenter.Get();
    if (!board) return;
    auto self = WeakRef(this);
    // Three stages follow one another: the board shows the outcome, a delay passes, then the
    // dialog opens, and its callback closes the screen. The screen is checked again at each stage
    // because it may be left in between.
    board->OnFinishGame(outcome, [self, winner, outcome] {
        if (!self) return;
        // Tied to the screen: a finish still pending when the player leaves is dropped with it.
        Tween::DelayedCall(self.Get(), FinishDialogDelaySeconds, [self, winner, outcome] {
            auto* coordinator = ClientCoordinator::Instance();
            if (!self || !coordinator) return;
            auto* dialog = coordinator->OpenPopup<Popup_FinishGame>(false);
            dialog->Setup(winner, outcome, [self] {
                if (self) self->Close();
            });
        });
    });
}

// Has no done to call: the scores are shown beside the command loop and do not hold it up.
void Panel_OfflineGame::UpdateScores(const PlayerScores& scores) {
    BoardSound::Play("MATCH-UPDATE-SCORE");
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [seat, score] : scores) map[SeatName(seat)] = score;
    GlobalLogger::Log("Panel_Game :: UpdateScores : " + map.dump(), kLogColor);
    if (auto* bar = avatarContoller.Get()) bar->OnUpdateScores(scores);
}

// ---- settings, leaving and the end -------------------------------------------------------------

void Panel_OfflineGame::OnSettingButtonClicked() {
    GlobalLogger::Log("OnSettingButtonClicked");
    BoardSound::Play("BUTTON");
    // Keeps touches off the board behind the dialog; the second callback below turns them on
    // again. Only input is switched here, the game model is not paused.
    if (auto* board = pemtarPresenter.Get()) board->IsInputEnabled = false;
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    auto self = WeakRef(this);
    auto* dialog = coordinator->OpenPopup<Popup_Setting>(false);
    dialog->Setup(
        Popup_Setting::SettingType::InGamePanel,
        [self] {
            if (self) self->OnLeaveRequested();
        },
        [self] {
            if (!self) return;
            if (auto* board = self->pemtarPresenter.Get()) board->IsInputEnabled = true;
        });
}

void Panel_OfflineGame::OnLeaveRequested() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    auto self = WeakRef(this);
    // Leaving needs a confirmation; declining runs the empty callback and the game goes on.
    auto* dialog = coordinator->OpenPopup<Popup_LeaveMatch>(true);
    dialog->Setup(
        Platform,
        [self] {
            if (self) FireAndForget(Leave(self));
        },
        [] {});
}

// Tears down from the outside in: popups, then the board, then the model. It takes a weak
// reference because the screen may go while the main screen opens, and it touches nothing of the
// screen after that await.
Task<void> Panel_OfflineGame::Leave(WeakRef<Panel_OfflineGame> self) {
    auto coordinator = WeakRef(ClientCoordinator::Instance());
    if (!coordinator || !self) co_return;
    coordinator->CloseAllPopup();
    self->DestroyBoard();
    // The game stops here: nothing of it is pumped or scheduled once the player has chosen to go.
    self->gameModel.reset();
    auto opening = coordinator->OpenMainScreen();
    (void)co_await std::move(opening);
}

// Also the way out of the finish dialog, whose popup is closed with the others. Board and
// background are destroyed before the base class closes the screen, as they are not held under the
// screen's object.
void Panel_OfflineGame::Close() {
    auto* coordinator = ClientCoordinator::Instance();
    if (coordinator) coordinator->CloseAllPopup();
    DestroyBoard();
    Panel::Close();
}

// Seat two has separate strengths for two and four players; seats three and four occur only with
// four. Other seats get 0, which leaves the hint line no chance.
float Panel_OfflineGame::GetIntelligenceByPlayerID(PlayerID seat) const {
    switch (seat) {
        case PlayerID::Player_Two:
            return playerNumber == 2 ? botIntelligence.TwoPlayerTwoIntelligence
                                     : botIntelligence.FourPlayerTwoIntelligence;
        case PlayerID::Player_Three: return botIntelligence.FourPlayerThreeIntelligence;
        case PlayerID::Player_Four: return botIntelligence.FourPlayerFourIntelligence;
        default: return 0;
    }
}

// Plays the fold animation on a randomly drawn seat. Only the bar takes part; the rules, the turn
// and the scores are not touched.
void Panel_OfflineGame::ShowFold() {
    const auto seat = static_cast<PlayerID>(Random::Shared().Range(1, 5));
    if (auto* bar = avatarContoller.Get()) bar->ShowFoldAnimation(seat);
}
