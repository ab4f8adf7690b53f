#pragma once
// The screen an online match is played on. The game server owns the match (board, turns and
// their timers, hearts, scores, outcome); the screen joins it, reads every match message the
// facade republishes, holds each one to the match (seats, lines, boxes, grids) and draws what it
// says on the board, the player bar, the team bar and the versus screen, and sends the own
// player's choices. It never decides a turn, an owner or a score itself.
//
//   Panel_OnlineGame.cpp          set-up, the start, turns and prices
//   Panel_OnlineGameDispatch.cpp  the dispatch of every message, the rejoin, presence
//   Panel_OnlineGameActions.cpp   the player's moves, purchases, stickers, phrases, voice, leaving
//   Panel_OnlineGameEnd.cpp       the finish, removals, closing, the watchdog, socket loss, pause
//   Panel_OnlineGameTemplate.cpp  the layout
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/DoneActionType.h"
#include "board/GameCosmeticManager.h"
#include "board/HintProcessor.h"
#include "board/LineModel.h"
#include "board/PemtarPresenter.h"
#include "board/PemtarPresenterConfigScriptableObject.h"
#include "board/PlayerID.h"
#include "engine/Event.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/SpriteRenderer.h"
#include "framework/core/Panel.h"
#include "match/ArenaItem.h"
#include "match/MatchMessageReader.h"
#include "match/MatchPlayerBar.h"
#include "match/MatchmakerData.h"
#include "match/OnlineMatchState.h"
#include "match/PlayerRank.h"
#include "server/NakamaUserData.h"

class BIManager;
class EventBroker;
class NakamaManager;
class PermissionCtrl;
class PhotonVoiceCtrl;
class PlayerGetReadyController;
class TeamScoreController;
struct MatchData;
struct MatchPresenceEvent;
struct Wallet;

class Panel_OnlineGame : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_OnlineGame";
    static constexpr double MATCH_STATE_TIMEOUT_SECONDS = 20;
    static constexpr const char* kTeamArena = "4_8_2";
    static constexpr const char* kTickSound = "MATCH-TIMER-TICTIC";
    static constexpr double kVoiceStartSeconds = 2;
    using MoveSender = std::function<void(PlayerID, DoneActionType, std::optional<LineModel>)>;

    Panel_OnlineGame();

    // ---- editor-set --------------------------------------------------------------------------
    std::string pemtarGamePrefab;  // the board template's key
    WeakRef<Image> arenaImage, gameReadyArenaImage;
    WeakRef<GameObject> teamScoreGameObject;
    WeakRef<TeamScoreController> teamScoreController;
    WeakRef<Text> gemText;
    std::unique_ptr<MatchPlayerBar> avatarContoller;  // none: the screen keeps the seats alone
    WeakRef<Button> printBoard, hintButton, settingsButton, stickerButton, chatButton, foldButton;
    WeakRef<Button> voiceChatButton, disabledVoiceButton;
    WeakRef<Text> hintCostText, foldCostText;
    WeakRef<Image> foldCostImage;
    WeakRef<GameObject> hintTutorialGameObject, hintAvailableParticleGameObject, foldGameObject,
        foldAvailableParticleGameObject;
    WeakRef<GameObject> loadingAnimation;
    WeakRef<GameObject> waitGameGetReadyGameObject;
    WeakRef<Animator> waitGameGetReadyAnimator;
    WeakRef<Image> waitGameGetReadyImage;
    WeakRef<PlayerGetReadyController> playerGetReadyController;
    WeakRef<GameObject> startGameParticleGameObject;
    WeakRef<Animator> micButtonAnimator;
    std::string photonVoicePrefab = "PhotonVoiceCtrl";  // the voice client's template key
    WeakRef<PermissionCtrl> permissionCtrl;
    std::string popupStartGameAsset;  // the start banner's template key
    // The screen's background: a world picture behind the board, made at set-up.
    WeakRef<SpriteRenderer> gamebackgroundImage;

    // ---- state -------------------------------------------------------------------------------
    HintProcessor hintProcessor;
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> presenterConfig;
    std::string MatchID;
    WeakRef<GameObject> _instancedPemtarGame;
    WeakRef<PemtarPresenter> pemtarPresenter;
    std::shared_ptr<GameCosmeticManager> gameCosmeticManager;
    PlayerID SelfPlayerID = PlayerID::Player_Unspecified;
    std::optional<ArenaItem> arenaItem;
    float TurnTimeNormalSec = 15;
    std::optional<std::map<PlayerID, std::string>> players;
    std::map<std::string, AvatarData> UserIDAvatarDataDictionary;
    std::map<PlayerID, AvatarData> seatAvatarData;  // the same records by seat
    int32_t hintCost = 0;
    int32_t foldCost = 0;
    int32_t capturedBoxesCount = 0;
    int32_t selfDrawnLinesCount = 0;
    bool isUsingGameGetReady = false;
    std::vector<NakamaUserData> opponentNakamaUserDataList;
    NakamaUserData selfNakamaUserData;
    bool IsVoiceChatEnabled = false;
    bool IsMicButtonDown = false;
    // The voice client, made 2 s after the start when the player has voice on.
    WeakRef<GameObject> instancePhotonVoice;
    WeakRef<PhotonVoiceCtrl> voiceCtrl;
    std::vector<std::string> usernamesJoined, usernamesLeaves;
    // Unscaled loop seconds of the last match message; none before the first.
    std::optional<double> lastMatchStateReceivedTime;
    double timeoutCheckInterval = 1;
    double nextTimeoutCheck = 0;
    std::optional<std::chrono::system_clock::time_point> outTime;

    // ---- entries -----------------------------------------------------------------------------
    // From the party lobby: the versus layer first, then Setup. Not awaited by the lobby.
    [[nodiscard]] Task<void> SetupWaitGameGetReady(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                                   std::string matchId,
                                                   std::vector<NakamaUserData> opponentNakamaUserDataList,
                                                   NakamaUserData selfNakamaUserData, MatchmakerData matchmakerData);
    // Joins the match; completes when the join attempt has ended (a failed join closes the screen).
    [[nodiscard]] Task<void> Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                   std::string matchId);

    // ---- listeners ---------------------------------------------------------------------------
    void OnReceivedMatchState(const MatchData& matchState);
    void OnReceivedMatchPresence(const MatchPresenceEvent& presence);
    void OnWalletUpdated(const std::shared_ptr<Wallet>& wallet);
    void OnSocketClosed();

    // ---- turns and prices (Panel_OnlineGame.cpp) ---------------------------------------------
    void SelectPlayerTurn(PlayerID playerID, const std::function<void()>& doneAction, float remainTime);
    void WaitForSelect(PlayerID playerID, MoveSender doneAction, const WaitForSelectMessage& message);
    void SelectLine(PlayerID playerID, LineModel line, const std::function<void()>& doneAction);
    void CaptureBox(PlayerID playerID, std::vector<BoxPosition> boxList, const std::function<void()>& doneAction);
    void CaptureBoxInstantly(PlayerID playerID, std::vector<BoxPosition> boxList);
    void UpdateScores(const std::map<PlayerID, int32_t>& scoresDictionary);
    void UpdateHintCost(int32_t cost);
    void UpdateFoldCost(int32_t cost);
    void SetActiveHintButton(bool isActive);
    void SetActiveFoldButton(bool isActive);
    void GameGotReady();

    // ---- actions (Panel_OnlineGameActions.cpp) -----------------------------------------------
    void OnHintButtonClicked();
    void OnFoldButtonClicked();
    void OnSettingButtonClicked();
    void OnStickerButtonClicked();
    void OnChatButtonClicked();
    void OnDisabledVoiceButtonClicked();
    void OnMicBtn_Down();
    void OnMicBtn_Up();
    void SendStartSpeakMessage();
    void CreateVoiceClient();
    // The hint's help, the entry on the hint button while it is locked.
    void OnTutorialHintButtonClicked();
    void SendTestOpCodeMessage();
    void SendWaitForSelectFinishedMessage(PlayerID playerID, int32_t x, int32_t y, bool horizontal);
    void SendPurchaseHintMessage();
    void SendCalculatedHintMessage(const LineModel& line);
    void SendFoldTurnMessage();
    void SendPlayerLeftMatchMessage();
    void SendStickerMessage(const std::string& stickerName);
    void SendChatMessage(const std::string& chatName);
    void ShowFoldTurn(PlayerID folderPlayerID);
    // The confirmed leave: 501, the stored match cleared, then the screen closes.
    [[nodiscard]] Task<void> Leave();

    // ---- the end (Panel_OnlineGameEnd.cpp) ---------------------------------------------------
    void FinishGame(std::map<PlayerRank, std::vector<std::string>> ranking, PlayerRank selfPlayerRank, bool isGameDraw);
    void Close() override;
    // Application pause and resume.
    void OnApplicationPause(bool paused);

    // The seat records the screen holds: the bar's, or its own without a bar.
    [[nodiscard]] std::map<PlayerID, AvatarData> SeatMap() const;
    [[nodiscard]] const OnlineMatchState& MatchState() const { return *matchState; }
    // "Team_8_4": the arena's type, boxes and seats; "" before the arena is known.
    [[nodiscard]] std::string ArenaLabel() const;
    [[nodiscard]] std::string LevelText() const;
    [[nodiscard]] size_t drawnBoxesCount() const { return drawnBoxes.size(); }
    [[nodiscard]] bool IsTeamArena() const { return arenaItem && arenaItem->name == kTeamArena; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void OnCreatedChecks() const;
    void ShowBackground(const std::shared_ptr<const Sprite>& sprite);
    [[nodiscard]] std::vector<BoxPosition> NewBoxes(std::vector<BoxPosition> boxList);
    [[nodiscard]] Task<void> StartGame(StartGameMessage message, std::function<void()> doneAction,
                                       std::function<void()> afterBoard);
    [[nodiscard]] Task<void> SetArenaImageAndFold();
    void Dispatch(const ReceivedMatchMessage& message);
    void OpenTurn(const WaitForSelectMessage& wait);
    void RestoreMusic();
    void HandleRejoin(const RejoinSnapshot& rejoin);
    void ApplyRejoinBoard(const RejoinSnapshot& rejoin);
    void HandleStart(const StartGameSnapshot& start);
    void HandleFinish(const FinishGameMessage& finish);
    void HandleOpponentLeft(const OpponentLeftMessage& message);
    void HandleLooser(const LooserMessage& message);
    void HandleScoreLimitNotReached(const ScoreLimitNotReachedMessage& message);
    void HandleMatchCancelled(const MatchCancelledMessage& message);
    void HandleHintResult(const PurchaseHintResultMessage& message);
    void HandlePurchasedHint(const PurchasedHintMessage& message);
    void HandlePurchasedFold(const PurchasedFoldMessage& message);
    void HandleRelayed(const ReceivedMatchMessage& message);
    void ApplyWallet(const std::map<std::string, int32_t>& updated);
    void ShowEndDialog(const std::string& title, const std::string& text);
    void MatchStateTimeoutCheck();
    [[nodiscard]] MoveSender OwnMoveSender();
    [[nodiscard]] const AvatarData* SeatOfUser(const std::string& userId) const;
    void Design(const std::string& c1, const std::string& c2 = {}, const std::string& c3 = {},
                const std::string& c4 = {}, const std::string& c5 = {});
    void Onboarding(int step);
    void PlaySound(const char* name) const;
    void StopSound(const char* name) const;
    [[nodiscard]] PemtarPresenter* Board() const;

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;
    std::shared_ptr<BIManager> biManager;
    std::unique_ptr<OnlineMatchState> matchState;
    // Messages that arrive while the board is being built wait here, in order.
    bool startPending = false;
    bool boardReady = false;
    std::deque<ReceivedMatchMessage> waitingForBoard;
    bool finished = false;
    bool musicWasOn = false;  // the player's music switch before the match turned it off
    std::set<std::pair<int32_t, int32_t>> drawnBoxes;  // a second rejoin draws no box twice
    EventSubscription pauseSubscription;
    EventSubscription permissionAnswer;  // the microphone question asked from the talk button
};
