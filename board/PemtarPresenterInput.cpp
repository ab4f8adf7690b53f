// The board's touches: a tap on a line's touch target, or a drag from a dot to a neighbour,
// becomes a pick handed to what the game screen armed for the turn. The view decides only
// whether the pick is passed on, and wiggles a drawn line that was picked.
#include <algorithm>
#include <cmath>

#include "board/BoardSound.h"
#include "board/PemtarPresenter.h"
#include "engine/input/Input.h"
#include "engine/world/Camera.h"
#include "engine/world/Physics2D.h"
#include "framework/core/GlobalLogger.h"

// One arming call: the waiting seat, the screen's done action and whether it was answered.
// Offline it holds the turn's free lines, online the own seat and the wait's line grids.
struct PemtarPresenter::Wait {
    PlayerID seat = PlayerID::Player_Unspecified;
    DoneAction done;
    // Set once and not reset. The pick action and the clocks of one turn share one Wait, so a
    // clock left over from an earlier turn sees that turn's flag and cannot disturb the next one.
    bool answered = false;
    std::vector<LineModel> freeLines;
    PlayerID ownSeat = PlayerID::Player_Unspecified;
    LineDataGrid horizontalLines, verticalLines;

    // The cell of `line` in the grids, or null when the grids do not reach it.
    [[nodiscard]] const LineData* Cell(const LineModel& line) const {
        // The grids are indexed by x, then y: horizontal line (2, 1) is horizontalLines[2][1].
        // Columns may differ in length, so y is checked against its own column. The pointer is
        // valid as long as this Wait.
        const auto& grid = line.horizontal ? horizontalLines : verticalLines;
        if (line.x < 0 || line.y < 0 || static_cast<size_t>(line.x) >= grid.size()) return nullptr;
        const auto& column = grid[static_cast<size_t>(line.x)];
        return static_cast<size_t>(line.y) < column.size() ? &column[static_cast<size_t>(line.y)] : nullptr;
    }
};

namespace {

constexpr float kMinDragLength = 0.00001f;
constexpr float kSameSpot = 1e-10f;

BoxCollider2D* ColliderAt(const Vector3& world) { return Physics2D::OverlapPoint({world.x, world.y}); }

}  // namespace

void PemtarPresenter::OnUpdate() { HandleTouches(); }

void PemtarPresenter::UseSeatArrow(PlayerID seat) {
    const int32_t index = ToNumber(seat) - 1;
    // A seat without a picture leaves the texture of the previous turn in place.
    if (!arrowLineRendererMaterial || index < 0 || static_cast<size_t>(index) >= arrowLineSpriteList.size()) return;
    arrowLineRendererMaterial->mainTexture = arrowLineSpriteList[static_cast<size_t>(index)];
}

void PemtarPresenter::OnWaitForSelectOffline(PlayerID seat, DoneAction done, std::vector<LineModel> freeLines,
                                             float turnSeconds) {
    UseSeatArrow(seat);
    // True for whichever seat is waiting, unlike online, so drags are followed on every offline
    // turn.
    IsSelfWaitTurn = true;
    auto wait = std::make_shared<Wait>();
    wait->seat = seat;
    wait->done = std::move(done);
    wait->freeLines = std::move(freeLines);
    // The picker is ignored: done is told the seat that was waiting, even though touches are
    // passed in under SelfPlayerID.
    waitSelectAction = [this, wait](PlayerID, DoneActionType type, std::optional<LineModel> line) {
        if (wait->answered) return false;
        const bool free = line && std::any_of(wait->freeLines.begin(), wait->freeLines.end(),
                                              [&](const LineModel& l) { return l.SamePlace(*line); });
        // A refused pick leaves the wait armed, so the player can try another line until the clock
        // runs out.
        if (!free) {
            if (line) RefuseLine(*line);
            GlobalLogger::Log("OnWaitForSelectOffline does not contain in empty lines");
            return false;
        }
        // Closed and disarmed before done runs, because done may arm the next turn. Clearing the
        // action afterwards would wipe out that new wait.
        wait->answered = true;
        waitSelectAction = nullptr;  // the caller holds its own copy of this function
        WeakRef<PemtarPresenter> alive(this);
        if (wait->done) wait->done(wait->seat, type, line);
        BoardSound::Stop(TickSound);
        return true;
    };
    // Both clocks belong to the board: they die with it, and a clock of an answered wait does
    // nothing.
    Tween::DelayedCall(this, turnSeconds * 0.5, [this, wait] {
        // Ticking starts at half time and just for the phone's own seat: with 20 seconds a turn,
        // it starts after 10.
        if (!wait->answered && SelfPlayerID == wait->seat) BoardSound::Play(TickSound);
    });
    // Offline the board itself ends the turn: when time is up, done gets TimerFinished and no
    // line. It closes the wait in the same order as a pick, so whichever comes first wins.
    Tween::DelayedCall(this, turnSeconds, [this, wait] {
        if (wait->answered) return;
        wait->answered = true;
        waitSelectAction = nullptr;
        if (wait->done) wait->done(wait->seat, DoneActionType::TimerFinished, std::nullopt);
        BoardSound::Stop(TickSound);
    });
}

void PemtarPresenter::OnWaitForSelectOnline(PlayerID seat, PlayerID ownSeat, DoneAction done,
                                            LineDataGrid horizontalLines, LineDataGrid verticalLines,
                                            float turnSeconds) {
    UseSeatArrow(seat);
    // On another seat's turn this stops drags. Taps still reach the pick action, which then does
    // no more than wiggle a drawn line.
    IsSelfWaitTurn = seat == ownSeat;
    auto wait = std::make_shared<Wait>();
    wait->seat = seat;
    wait->ownSeat = ownSeat;
    wait->done = std::move(done);
    wait->horizontalLines = std::move(horizontalLines);
    wait->verticalLines = std::move(verticalLines);
    // The handle holds one clock, so the previous turn's clock is stopped before it is replaced.
    // No clock here ends the turn; online, this method starts the ticking alone.
    timerTickTick.Kill();
    timerTickTick = Tween::DelayedCall(this, turnSeconds * 0.5, [this, wait] {
        if (!wait->answered && SelfPlayerID == wait->seat) BoardSound::Play(TickSound);
    });
    // The checks run in order: a line is given, it is the own turn, nothing was sent yet, the
    // grids hold the line, and it is still free. Each failure returns false and calls nothing on
    // the screen.
    waitSelectAction = [this, wait](PlayerID picker, DoneActionType type, std::optional<LineModel> line) {
        if (!line) return false;
        if (wait->seat != wait->ownSeat) {
            GlobalLogger::Log("OnWaitForSelectOnline turn is Not Self do OnPressSelectedLine");
            RefuseLine(*line);
            return false;
        }
        GlobalLogger::Log("OnWaitForSelectOnline turn is Self do send check contented and send");
        // One move per turn: a second quick tap must not send a second move to the server.
        if (wait->answered) {
            GlobalLogger::Log("OnWaitForSelectOnline: a line was already sent in this turn; the pick is dropped");
            return false;
        }
        const LineData* cell = wait->Cell(*line);
        if (!cell) {
            GlobalLogger::LogWarning("OnWaitForSelectOnline: the wait's grids do not hold the line " + line->ToJson() +
                                     "; nothing is sent");
            return false;
        }
        if (cell->is_connected) {
            GlobalLogger::Log("The selected is connected Do not send it to server ", Color::Red());
            RefuseLine(*line);
            return false;
        }
        GlobalLogger::Log(std::to_string(ToNumber(wait->seat)) + ":" + std::to_string(ToNumber(wait->ownSeat)) +
                              ", IsInputEnabled " + (IsInputEnabled ? "True" : "False"),
                          Color::Red());
        // Set before done runs, so a second pick made during that call is dropped. Unlike offline,
        // the action stays armed, and this flag is what refuses later picks.
        wait->answered = true;
        if (hintGlowParticlleSystem) hintGlowParticlleSystem->Stop();
        BoardSound::Stop(TickSound);
        if (wait->done) wait->done(picker, type, line);
        return true;
    };
}

// Returns true when the pick was handed to the screen, and false when nothing is armed or the pick
// was refused. DragStep uses the result to decide whether to keep the drag's direction.
bool PemtarPresenter::Pick(PlayerID seat, DoneActionType type, std::optional<LineModel> line) {
    if (!waitSelectAction) return false;
    const PickAction action = waitSelectAction;  // the pick may disarm itself
    return action(seat, type, std::move(line));
}

// Only a drawn line has a view to wiggle, so refusing an undrawn line shows nothing.
void PemtarPresenter::RefuseLine(const LineModel& line) {
    if (auto* view = LineView(line.horizontal, line.x, line.y)) view->OnPressSelectedLine();
}

void PemtarPresenter::HandleTouches() {
    if (!IsInputEnabled || Input::TouchCount() == 0) return;
    Camera* camera = Camera::Main();
    if (!camera) return;
    // A pick calls the screen's done action, which may destroy this board. The reference is tested
    // after each step that can pick, before a member is read again.
    WeakRef<PemtarPresenter> alive(this);
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        const Vector3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
        if (touch.phase == TouchPhase::Began) {
            BoxCollider2D* collider = ColliderAt(world);
            GameObject* hit = collider ? &collider->GetGameObject() : nullptr;
            // A tap is handled before the turn check below, so that a drawn line can wiggle on
            // another seat's turn too. It does not touch bottomLeft, so a tapped line grows from
            // the end the last accepted drag left there.
            if (auto* target = hit ? hit->GetComponent<LinePresenter>() : nullptr) {
                GlobalLogger::Log("Hit with " + hit->Name());
                GlobalLogger::Log("Hit with  linePresenter.line " + target->lineModel.ToJson());
                const LineModel line = target->lineModel;
                (void)Pick(SelfPlayerID, DoneActionType::Clicked, line);
                if (!alive) return;
            }
            // Input is tested again because the pick above may have ended the game, and
            // OnFinishGame switches it off.
            if (!IsSelfWaitTurn || !IsInputEnabled) return;
            if (auto* dot = hit ? hit->GetComponent<DotPresenter>() : nullptr) {
                GlobalLogger::Log("startPoint Hit with " + hit->Name());
                StartDrag(*dot);
            }
        }
        // A touch that has just begun also comes through here, so a new drag takes its first step
        // in the same frame.
        if (!IsSelfWaitTurn) return;
        if (isDrawing) {
            DragStep(world, touch.phase == TouchPhase::Ended);
            if (!alive || !IsInputEnabled) return;
        } else {
            SetDragEnd(startPoint);
        }
    }
}

void PemtarPresenter::StartDrag(DotPresenter& dot) {
    isDrawing = true;
    // The drag is measured from the dot's own position, not from where the finger landed on it.
    startPoint = dot.GetGameObject().Position();
    startDotPresenter = &dot;
    if (lineRenderer) {
        lineRenderer->SetPositionCount(2);
        lineRenderer->SetPosition(0, startPoint);
    }
    SetDragEnd(startPoint);
}

void PemtarPresenter::SetDragEnd(const Vector3& point) {
    if (!lineRenderer) return;
    lineRenderer->SetPosition(1, point);
    const Vector3 d = point - startPoint;
    // A line of no length is hidden, so setting the end to startPoint is how the other methods
    // make the drag line disappear.
    lineRenderer->SetEnabled(d.x * d.x + d.y * d.y >= kSameSpot);
}

void PemtarPresenter::DragStep(const Vector3& touchPoint, bool ended) {
    Vector3 d(touchPoint.x - startPoint.x, touchPoint.y - startPoint.y, 0);
    // A finger still on the start point gives no direction; dividing by a length near zero would
    // give a meaningless one.
    d = d.Magnitude() > kMinDragLength ? d.Normalized() : Vector3::Zero();
    Vector3 step = Vector3::Zero();
    if (startDotPresenter && startDotPresenter->dotModel && presenterConfig) {
        const int32_t x0 = startDotPresenter->dotModel->x, y0 = startDotPresenter->dotModel->y;
        const int32_t links = startDotPresenter->Connections();
        const auto& dots = presenterConfig->pemtarConfig;
        // The longer axis wins and a tie goes to the vertical. A drag of (0.9, 0.3) becomes a step
        // of (1, 0).
        if (std::abs(d.x) > std::abs(d.y)) {
            const float s = d.x >= 0 ? 1.0f : -1.0f;
            // A step is blocked when it would leave the board or follow a line already drawn. With
            // 4 dots in a row, dot 3 cannot go right and dot 0 cannot go left. A blocked step
            // stays zero, which hides the drag line.
            const bool blocked = (x0 == 0 && s < 0) || (d.x >= 0 && x0 == dots.xVerticesCount - 1) ||
                                 (d.x > 0 && (links & DotPresenter::Right)) || (d.x < 0 && (links & DotPresenter::Left));
            if (!blocked) step = {s, 0, 0};
        } else {
            const float s = d.y >= 0 ? 1.0f : -1.0f;
            const bool blocked = (y0 == 0 && s < 0) || (d.y >= 0 && y0 == dots.yVerticesCount - 1) ||
                                 (d.y > 0 && (links & DotPresenter::Up)) || (d.y < 0 && (links & DotPresenter::Down));
            if (!blocked) step = {0, s, 0};
        }
    }
    // The end lies at a fixed distance however far the finger went. On release the neighbour is
    // looked up at this point, so lineRendererRadius has to reach the neighbour's collider.
    endPoint = startPoint + step * lineRendererRadius;
    SetDragEnd(endPoint);
    if (!ended) return;

    isDrawing = false;
    BoxCollider2D* collider = ColliderAt(endPoint);
    const Vector3 gap = endPoint - startPoint;
    // A blocked drag ends on its own start dot, whose collider would be found, so the distance is
    // tested as well.
    if (!collider || gap.x * gap.x + gap.y * gap.y < kSameSpot) {
        SetDragEnd(startPoint);
        return;
    }
    auto* dot = collider->GetGameObject().GetComponent<DotPresenter>();
    if (!dot || !dot->dotModel || !startDotPresenter || !startDotPresenter->dotModel) return;
    endPoint = dot->GetGameObject().Position();
    endDotPresenter = dot;
    SetDragEnd(endPoint);
    const DotModel from = *startDotPresenter->dotModel, to = *dot->dotModel;
    GlobalLogger::Log("startPoint " + std::to_string(startPoint.x) + ", " + std::to_string(startPoint.y) +
                      " endPoint " + std::to_string(endPoint.x) + ", " + std::to_string(endPoint.y) + " from dot (" +
                      std::to_string(from.x) + ", " + std::to_string(from.y) + ") to dot (" + std::to_string(to.x) +
                      ", " + std::to_string(to.y) + ")");
    std::optional<LineModel> line;
    bool forward = false;
    if (from.x == to.x) {
        // A line is named by its lower or left dot, whichever way it was dragged. From (2, 1) to
        // (1, 1) gives horizontal (1, 1) with forward false, so the line grows from the right.
        line = LineModel(false, from.x, std::min(from.y, to.y));
        forward = to.y - from.y > 0;
    } else if (from.y == to.y) {
        line = LineModel(true, std::min(from.x, to.x), from.y);
        forward = to.x - from.x > 0;
    }
    if (line) {
        // The direction is the played line's only while the pick is handed on: a drag during a
        // turn the phone does not play (a bot's) must not turn that seat's line around. It is
        // set before the hand-off, so a screen that draws at once still sees it.
        const bool before = bottomLeft;
        // Stays in place when the pick is accepted, because DrawLine reads it when the line comes
        // back through OnSelectLine, possibly later.
        bottomLeft = forward;
        WeakRef<PemtarPresenter> alive(this);
        const bool handedOn = Pick(SelfPlayerID, DoneActionType::Clicked, line);
        if (!alive) return;
        if (!handedOn) bottomLeft = before;
    }
    SetDragEnd(startPoint);
    // Hides the drag line once more after the delay, unless a new drag has begun and owns it by
    // then.
    Tween::DelayedCall(this, DragLineResetDelay, [this] {
        if (!isDrawing) SetDragEnd(startPoint);
    });
}
