#pragma once
// The screen of a game on the phone, against bots or between people passing the phone around,
// with two or four seats. It builds the game model, starts its turn loop and is the loop's view
// side: each step goes to the board view and the player bar and is reported done at once; the
// bots' picks come a second after their wait starts; the finish dialog opens a second after the
// end effect; the settings button leads out of the game.
//
// Everything the screen schedules (a bot's pick, the finish dialog) belongs to the screen and
// is dropped when it goes, so nothing of a game that was left acts afterwards.
#include <cstdint>
#include <memory>
#include <optional>

#include "board/AvatarContoller.h"
#include "board/CommandInvoker.h"
#include "board/GameCosmeticManager.h"
#include "board/GameModel.h"
#include "board/IPemtarGamePort.h"
#include "board/OfflineBot.h"
#include "board/OfflineGameBotIntelligenceData.h"
#include "board/OfflineGameScreen.h"
#include "board/PemtarPresenter.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/world/SpriteRenderer.h"

class Panel_OfflineGame final : public OfflineGameScreen, public IPemtarGamePort {
public:
    // What the leave dialog receives; the kind of game played is gamePlatform.
    static constexpr GamePlatform Platform = GamePlatform::OfflineLocal;
    // The holder of the phone; bots never play this seat.
    static constexpr PlayerID SelfPlayerID = PlayerID::Player_One;
    static constexpr float TurnTimeNormalSec = 15;
    static constexpr double BotPickDelaySeconds = OfflineBot::PickDelaySeconds;
    static constexpr double FinishDialogDelaySeconds = 1;

    // ---- editor-set
    std::string boardTemplate;  // catalogue key of the board (a PemtarPresenter)
    WeakRef<GameObject> settingButton;
    WeakRef<AvatarContoller> avatarContoller;  // the player bar

    // ---- the game
    std::shared_ptr<GameCosmeticManager> gameCosmeticManager;
    OfflineGameBotIntelligenceData botIntelligence;
    GamePlatform gamePlatform = GamePlatform::None;
    int32_t playerNumber = 0;
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> presenterConfig;
    std::unique_ptr<GameModel> gameModel;
    CommandInvoker commandInvoker;
    WeakRef<GameObject> boardInstance;
    WeakRef<PemtarPresenter> pemtarPresenter;
    // The screen's background: the own seat's board skin behind the board, in the game holder.
    WeakRef<SpriteRenderer> gamebackgroundImage;

    // Starts a game; see the header comment. A second call is refused (logged).
    void Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config, GamePlatform platform,
               int playerNumber) override;
    // The same, for a caller that waits until the board stands (the seats' cosmetics loaded).
    [[nodiscard]] Task<void> SetupAsync(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                        GamePlatform platform, int playerNumber);

    // ---- the loop's view side, in the interface's order
    void StartGame(std::function<void()> done) override;
    void SelectPlayerTurn(PlayerID seat, std::function<void()> done) override;
    void WaitForSelect(PlayerID seat, PickHandler onPick, std::vector<LineModel> freeLines) override;
    void SelectLine(PlayerID seat, LineModel line, std::function<void()> done) override;
    void CaptureBox(PlayerID seat, std::vector<BoxPosition> boxes, std::function<void()> done) override;
    void FinishGame(PlayerID winner) override;
    void UpdateScores(const PlayerScores& scores) override;

    void OnSettingButtonClicked();
    // The finish dialog's OK: back to the main screen.
    void Close() override;
    // A bot seat's strength in percent; 0 for a seat no bot plays.
    [[nodiscard]] float GetIntelligenceByPlayerID(PlayerID seat) const;
    // The fold animation of a random seat.
    void ShowFold();

    [[nodiscard]] bool IsBotSeat(PlayerID seat) const {
        return gamePlatform == GamePlatform::OfflineBot && seat != SelfPlayerID;
    }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    static Task<void> SetupCore(WeakRef<Panel_OfflineGame> self,
                                std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                GamePlatform platform, int playerNumber);
    void StartModel();
    void ShowBackground();
    void DestroyBoard();
    // The settings dialog's leave action: the leave dialog over it.
    void OnLeaveRequested();
    static Task<void> Leave(WeakRef<Panel_OfflineGame> self);

    bool isSetUp = false;
    std::unique_ptr<OfflineBot> bot;
};
