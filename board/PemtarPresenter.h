#pragma once
// The board both game screens show. It holds no rules: the screens tell it what happened (a
// line drawn, boxes captured, a hint) and it draws it: the board skin, the dots, every line as
// it is played, the captured boxes with their badges, and hint lines.
//
// Set-up lays the board out from a board-size asset and the seats' cosmetics; drawing is in
// PemtarPresenterDrawing.cpp. Everything arriving from a server is checked against the board
// before it indexes anything: a line or box outside it, or a seat outside 1..4, is refused with
// a log line.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "board/BadgePresenter.h"
#include "board/BoxPosition.h"
#include "board/DoneActionType.h"
#include "board/DotPresenter.h"
#include "board/GameCosmeticManager.h"
#include "board/Grid.h"
#include "board/GameFinishState.h"
#include "board/LineData.h"
#include "board/LineModel.h"
#include "board/LinePresenter.h"
#include "board/PemtarPresenterConfigScriptableObject.h"
#include "board/PlayerID.h"
#include "board/TracerParticleController.h"
#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/world/LineRenderer.h"
#include "engine/world/Material.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"
#include "engine/world/WorldText.h"

class PemtarPresenter final : public Component {
public:
    using SpriteList = std::vector<std::shared_ptr<const Sprite>>;
    using LineKey = std::tuple<bool, int32_t, int32_t>;  // (horizontal, x, y)
    // What a game screen arms for a turn: (seat, how the pick ended, the line or none).
    using DoneAction = std::function<void(PlayerID, DoneActionType, std::optional<LineModel>)>;
    // The armed pick; true when the line was handed on to the screen.
    using PickAction = std::function<bool(PlayerID, DoneActionType, std::optional<LineModel>)>;

    static constexpr double LineGrowDuration = 0.2;
    static constexpr double BoxFillDelay = 0.01;
    static constexpr double BadgeStepDuration = 0.15;
    static constexpr const char* DefaultBadgeName = "cosmetic_badge_default";
    static constexpr int DefaultBadgeSortingOrder = -5;
    static constexpr double DragLineResetDelay = 0.2;
    static constexpr const char* TickSound = "MATCH-TIMER-TICTIC";

    // ---- editor-set (the board template's builder sets these; the code only reads them) ------
    SpriteRenderer* boardSpriteRenderer = nullptr;
    Animator* boardGlowAnimator = nullptr;
    GameObject* dotParentTransform = nullptr;
    std::string dotPrefab;  // catalogue keys of the piece templates
    GameObject* lineParentTransform = nullptr;
    std::string spriteLinePrefab;
    std::shared_ptr<const Sprite> horizontalGraySprite, verticalGraySprite;
    SpriteList arrowLineSpriteList;  // the drag line's texture per seat (index seat - 1)
    std::shared_ptr<Material> arrowLineRendererMaterial;
    float hintLineFlashInterval = 0.5f;
    TracerParticleController* hintTrailParticleController = nullptr;
    ParticleSystem* hintGlowParticlleSystem = nullptr;
    std::string horizontalHintLineSpritePrefab;  // both orientations; the picture is a child
    GameObject* lineColliderParentTransform = nullptr;
    std::string lineColliderPrefab;
    float lineColliderDistanceOffset = 0;
    float lineColliderWidth = 0.5f;
    GameObject* boxParentTransform = nullptr;
    std::string boxPrefab;
    SpriteList boxSpriteList;  // index seat - 1
    GameObject* badgeParentTransform = nullptr;
    std::string badgePrefab;
    float dotCellSize = 1;
    // A stretched (sliced) board picture reaches this far past the outer dots, world units.
    float boardMargin = 0.6f;
    LineRenderer* lineRenderer = nullptr;  // the drag line
    GameObject* winGameGameObject = nullptr;
    ParticleSystem* winGameParticleSystem = nullptr;
    WorldText* bannerText = nullptr;
    // Four entries each; set-up overwrites those of the game's seats.
    SpriteList hLineSpriteList, vLineSpriteList, badgeSpriteList;

    // ---- run-time state ------------------------------------------------------------------------
    std::optional<Grid> dotsPositions;
    std::vector<std::vector<GameObject*>> dotsTransforms;  // [x][y], owned by the tree
    std::map<std::pair<int32_t, int32_t>, DotPresenter*> dotPresenterDictionary;
    std::map<LineKey, WeakRef<LinePresenter>> linePresenterDictionary;
    std::map<PlayerID, std::pair<WeakRef<LinePresenter>, bool>> lastLinePresenterDictionary;
    std::map<std::string, std::shared_ptr<const Sprite>> createdSpriteLinesDictionary;
    bool bottomLeft = true;  // the end the next line grows from
    float lineRendererRadius = 1;
    std::optional<LineModel> lastSelectedLine;
    std::vector<WeakRef<GameObject>> instaciatedHintLineList;
    WeakRef<Button> HintLineButton;  // where hint tracers start; the online screen sets it
    std::function<void()> finishGameDoneAction;
    PlayerID SelfPlayerID = PlayerID::Player_Unspecified;
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> presenterConfig;
    std::shared_ptr<GameCosmeticManager> gameCosmeticManager;
    int32_t playerNumber = 0;
    PickAction waitSelectAction;
    Tween timerTickTick;
    bool IsInputEnabled = true;
    bool IsSelfWaitTurn = false;
    bool isDrawing = false;
    Vector3 startPoint, endPoint;
    DotPresenter* startDotPresenter = nullptr;
    DotPresenter* endDotPresenter = nullptr;
    Tween bannerPulse;

    // ---- set-up --------------------------------------------------------------------------------
    // Lays the board out for `playerCount` seats (2 or 4) as seen by `seat`. The cosmetics must
    // be loaded for every seat first.
    void Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config, int32_t playerCount,
               std::shared_ptr<GameCosmeticManager> cosmetics, PlayerID seat);

    // ---- drawing -------------------------------------------------------------------------------
    void OnSelectLine(PlayerID seat, LineModel line);
    // Runs on by itself: each box's sides are redrawn in the capturer's colour one after another,
    // then its fill and badge appear; the next box follows.
    void OnCaptureBox(PlayerID seat, std::vector<BoxPosition> boxes);
    // The same in one frame (a rejoined board).
    void OnCaptureBoxInstantly(PlayerID seat, std::vector<BoxPosition> boxes);
    void OnShowHint(PlayerID seat, LineModel line);
    void TryDestroyHintLine();

    // ---- input (PemtarPresenterInput.cpp) -----------------------------------------------------
    // Arms the pick for a turn played on the phone: a line of `freeLines` ends the wait, and so
    // does the turn's time running out.
    void OnWaitForSelectOffline(PlayerID seat, DoneAction done, std::vector<LineModel> freeLines, float turnSeconds);
    // Arms the pick for a turn of a match; only the own seat's turn hands a line on, at most one
    // per wait, and only one the wait's grids show free.
    void OnWaitForSelectOnline(PlayerID seat, PlayerID ownSeat, DoneAction done, LineDataGrid horizontalLines,
                               LineDataGrid verticalLines, float turnSeconds);
    // The frame's touches: taps on line targets and drags from dot to dot.
    void HandleTouches();

    // ---- turn banner, clocks and the end (PemtarPresenterTurn.cpp) ---------------------------
    void OnStartGame(PlayerID seat);
    void OnTurnChanged(PlayerID seat);
    void OnShowFold(PlayerID seat);
    void OnFinishGame(GameFinishState state, std::function<void()> done = {});
    [[nodiscard]] static const char* TurnText(PlayerID seat);

    // ---- what drawing is made of (public for the screens' tests and tools) ---------------------
    [[nodiscard]] static std::string SeatLineKey(std::string_view seatName, bool horizontal, bool fromLeftOrBottom);
    // A copy of `picture` anchored at (px, py): fractions of its width and height.
    [[nodiscard]] static std::shared_ptr<const Sprite> CreateSpriteWithPivot(const std::shared_ptr<const Sprite>& picture,
                                                                             float px, float py);
    [[nodiscard]] bool IsOnBoard(const LineModel& line) const;
    [[nodiscard]] bool IsOnBoard(const BoxPosition& box) const;
    [[nodiscard]] Vector3 DotPosition(int32_t x, int32_t y) const;
    // The four sides of a capture's loop, in drawing order, each with the end it grows from.
    [[nodiscard]] std::vector<std::pair<LineModel, bool>> BoxSideLoop(const BoxPosition& box) const;
    [[nodiscard]] LinePresenter* LineView(bool horizontal, int32_t x, int32_t y) const;

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    struct Wait;
    void UseSeatArrow(PlayerID seat);
    void StartDrag(DotPresenter& dot);
    void DragStep(const Vector3& touchPoint, bool ended);
    void EndDrag();
    void SetDragEnd(const Vector3& point);
    [[nodiscard]] bool Pick(PlayerID seat, DoneActionType type, std::optional<LineModel> line);
    void RefuseLine(const LineModel& line);

    void GenerateDotsAndLineTargets();
    void FitBoardPicture();
    void CreateLineTarget(GameObject& a, GameObject& b, LineModel line);
    void CreateSeatLinePictures(int32_t playerCount);
    void CacheBadges(int32_t playerCount);

    [[nodiscard]] bool AcceptSeat(PlayerID seat, const char* what) const;
    [[nodiscard]] GameObject* Spawn(const std::string& prefab, GameObject* parent, const Vector3& position) const;
    // A line view of the seat's colour at its dot, anchored at `fromLeftOrBottom`'s end.
    LinePresenter* CreateLineView(PlayerID seat, const LineModel& line, bool fromLeftOrBottom);
    // Puts `view` in the dictionary in place of the line's earlier view.
    void RecordLineView(const LineModel& line, LinePresenter& view, bool destroyReplaced);
    void LastLineChanged(PlayerID seat);
    void DrawLine(PlayerID seat, const LineModel& line);
    void SetLineAsLast(const std::optional<LineModel>& previous, const LineModel& line);
    Sequence DrawBoxLines(PlayerID seat, const BoxPosition& box);
    Tween DrawLineOnScore(PlayerID seat, const LineModel& line, bool fromLeftOrBottom);
    void DrawBox(PlayerID seat, const BoxPosition& box, const std::function<void()>& done = {});
    void DrawBadge(PlayerID seat, const BoxPosition& box, const std::function<void()>& done = {});
    void DrawBoxAndBadge(PlayerID seat, const BoxPosition& box);
    void DrawHintLine(PlayerID seat, const LineModel& line);
    void ShowHintLine(PlayerID seat, const LineModel& line, const Vector3& centre);
    [[nodiscard]] Vector3 HintStartPoint() const;
    [[nodiscard]] std::vector<BoxPosition> BoxesOnBoard(PlayerID seat, std::vector<BoxPosition> boxes) const;
    [[nodiscard]] Task<void> CaptureBoxes(PlayerID seat, std::vector<BoxPosition> boxes);
};
