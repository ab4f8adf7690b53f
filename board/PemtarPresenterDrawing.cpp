// How the board shows the game: a played line grows in its player's colour and shines as the
// newest line while that player's previous line turns gray; a captured box has its four sides
// redrawn one after another in the capturer's colour, then gets its fill and the capturer's
// badge; a hint flies in as a tracer and then flashes until the next line is played.
#include <array>

#include "board/BoardSound.h"
#include "board/BoxPresenter.h"
#include "board/PemtarPresenter.h"
#include "engine/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "framework/core/GlobalLogger.h"

namespace {

LineModel Horizontal(int32_t x, int32_t y) { return {true, x, y}; }
LineModel Vertical(int32_t x, int32_t y) { return {false, x, y}; }

// Reads the whole scale first so that the other two axes keep their values; a line can then grow
// in length without its thickness changing.
void SetScaleAxis(GameObject& object, Axis axis, float value) {
    Vector3 scale = object.LocalScale();
    scale[axis == Axis::X ? 0 : axis == Axis::Y ? 1 : 2] = value;
    object.SetLocalScale(scale);
}

// A line's length lies on this axis and its thickness on the one AcrossLine gives. Growth tweens
// use the first, the hint's pulse the second.
Axis AlongLine(bool horizontal) { return horizontal ? Axis::X : Axis::Y; }
Axis AcrossLine(bool horizontal) { return horizontal ? Axis::Y : Axis::X; }

}  // namespace

// ---- played lines ------------------------------------------------------------------------------

void PemtarPresenter::OnSelectLine(PlayerID seat, LineModel line) {
    if (!AcceptSeat(seat, "OnSelectLine")) return;
    if (!IsOnBoard(line)) {
        GlobalLogger::LogError("PemtarPresenter.OnSelectLine: refused a line off the board " + line.ToJson());
        return;
    }
    TryDestroyHintLine();
    // Must run before DrawLine, which overwrites this seat's entry in lastLinePresenterDictionary.
    // The other way round, the new line would turn itself gray.
    LastLineChanged(seat);
    DrawLine(seat, line);
    // Comes after DrawLine, so the new view exists to receive the shine, and before
    // lastSelectedLine is overwritten, so the previous line can still lose its own. BoxSideLoop
    // later reads lastSelectedLine to find the side that closed a box.
    SetLineAsLast(lastSelectedLine, line);
    lastSelectedLine = line;
}

// Grays the last line of this seat alone; the other seats' last lines keep their colour until
// those seats play again. A seat without a line yet has no entry, and nothing happens.
void PemtarPresenter::LastLineChanged(PlayerID seat) {
    auto it = lastLinePresenterDictionary.find(seat);
    if (it == lastLinePresenterDictionary.end()) return;
    auto* view = it->second.first.Get();
    // The stored view may be gone by now, because a redraw or a capture replaces line views. There
    // is then nothing to gray.
    if (!view || view->IsDestroying()) return;
    const bool horizontal = view->lineModel.horizontal;
    // The second half of the entry is the end the line grew from. The gray picture has to be the
    // one for the same end, or it would sit on the wrong side of the view's position.
    const auto key = SeatLineKey("Gray", horizontal, it->second.second);
    view->UseGraySprite(createdSpriteLinesDictionary[key]);
}

// Spawns a view with the seat's picture but does not record it: the caller passes it to
// RecordLineView and starts its growth. Returns null when the template does not load or carries no
// LinePresenter.
LinePresenter* PemtarPresenter::CreateLineView(PlayerID seat, const LineModel& line, bool fromLeftOrBottom) {
    const auto key = SeatLineKey(PlayerIDName(seat), line.horizontal, fromLeftOrBottom);
    // Starts at the left or bottom dot. For a horizontal line (1, 2) that grows from the right,
    // the x shift below moves the view by one cell, onto dot (2, 2).
    Vector3 position = DotPosition(line.x, line.y);
    // Anchored at the far end, the picture stands on the far dot.
    if (!fromLeftOrBottom) (line.horizontal ? position.x : position.y) += dotCellSize;
    GameObject* object = Spawn(spriteLinePrefab, lineParentTransform, position);
    auto* view = object ? object->GetComponent<LinePresenter>() : nullptr;
    if (!view) {
        GlobalLogger::LogError("PemtarPresenter: the line template \"" + spriteLinePrefab + "\" did not load");
        if (object) Destroy(object);
        return nullptr;
    }
    // A missing picture is not fatal: the view keeps the sprite of its template, and the line
    // still appears on the board.
    auto picture = createdSpriteLinesDictionary.find(key);
    if (picture == createdSpriteLinesDictionary.end() || !picture->second) {
        GlobalLogger::LogWarning("PemtarPresenter: no line picture \"" + key + "\"");
    } else if (view->spriteRenderer) {
        view->spriteRenderer->sprite = picture->second;
    }
    // The orientation alone is copied, which is what LastLineChanged needs. The line's place is
    // held by the key in linePresenterDictionary, so do not read x and y from a drawn view.
    view->lineModel = LineModel();
    view->lineModel.horizontal = line.horizontal;
    return view;
}

// Makes this view the current one for the line's place. Pass destroyReplaced as false when the old
// view is still dissolving and removes itself at the end, as DrawLineOnScore does; destroying it
// here would cut that effect short.
void PemtarPresenter::RecordLineView(const LineModel& line, LinePresenter& view, bool destroyReplaced) {
    auto& entry = linePresenterDictionary[{line.horizontal, line.x, line.y}];
    if (auto* replaced = entry.Get(); replaced && destroyReplaced) Destroy(&replaced->GetGameObject());
    entry = WeakRef(&view);
}

void PemtarPresenter::DrawLine(PlayerID seat, const LineModel& line) {
    // Has to be read before RecordLineView, which creates the key; afterwards each line would
    // count as known and the dots' line counts would stay at zero.
    const bool known = linePresenterDictionary.count({line.horizontal, line.x, line.y}) > 0;
    auto* view = CreateLineView(seat, line, bottomLeft);
    if (!view) return;
    // A line drawn again replaces its view: one view per line stays on the board.
    RecordLineView(line, *view, true);
    auto& object = view->GetGameObject();
    // The far dot is one step right or up: horizontal (1, 2) ends at dot (2, 2), vertical (1, 2)
    // at dot (1, 3).
    const int32_t farX = line.x + (line.horizontal ? 1 : 0), farY = line.y + (line.horizontal ? 0 : 1);
    // The lookup gives null for a dot without a presenter, hence the checks before each use below.
    auto* nearDot = dotPresenterDictionary[{line.x, line.y}];
    auto* farDot = dotPresenterDictionary[{farX, farY}];
    // Counted on the first drawing alone, so a line that is drawn again does not raise the counts
    // of its two dots twice.
    if (!known) {
        if (nearDot) nearDot->SetLineConnected(nearDot->LineConnected() + 1);
        if (farDot) farDot->SetLineConnected(farDot->LineConnected() + 1);
    }
    // Starts at zero length. Since the view is placed on the dot it grows from, the tween
    // stretches it towards the other dot.
    SetScaleAxis(object, AlongLine(line.horizontal), 0);
    Tween::ScaleAxis(object, AlongLine(line.horizontal), 1, LineGrowDuration).SetEase(Ease::OutQuad);
    // Marks the side on which each dot is now taken. DragStep tests these directions to block a
    // drag along a line that is already drawn.
    if (nearDot) nearDot->AddConnection(line.horizontal ? DotPresenter::Right : DotPresenter::Up);
    if (farDot) farDot->AddConnection(line.horizontal ? DotPresenter::Left : DotPresenter::Down);
    // Keeps the growing end beside the view, because bottomLeft may have changed with another drag
    // by the time LastLineChanged needs it.
    lastLinePresenterDictionary[seat] = {WeakRef(view), bottomLeft};
}

// The old line is reset before the new one shines. If both are the same line, the reverse order
// would leave it without the shine.
void PemtarPresenter::SetLineAsLast(const std::optional<LineModel>& previous, const LineModel& line) {
    if (previous) {
        if (auto* old = LineView(previous->horizontal, previous->x, previous->y)) old->UseDefaultMaterial();
    }
    if (auto* view = LineView(line.horizontal, line.x, line.y)) view->UseShineMaterial(line.horizontal);
}

// ---- captured boxes ----------------------------------------------------------------------------

std::vector<std::pair<LineModel, bool>> PemtarPresenter::BoxSideLoop(const BoxPosition& box) const {
    // Example: for box (1, 1) closed by the horizontal line (1, 2), the y differs from the box's,
    // so the line is the top side and first is 2. The result is then top, right, bottom, left.
    const int32_t X = box.x, Y = box.y;
    // Clockwise from the bottom side, each side with the end it grows from (true: left or bottom).
    const std::array<std::pair<LineModel, bool>, 4> loop = {{
        {Horizontal(X, Y), false},
        {Vertical(X, Y), true},
        {Horizontal(X, Y + 1), true},
        {Vertical(X + 1, Y), false},
    }};
    // The loop starts with the line that closed the box.
    size_t first = 0;
    // Without a last line the loop starts at the bottom. With one, the line is taken to be a side
    // of this box: a line at the box's own x and y is its bottom or left side, and any other is
    // treated as the top or right.
    if (lastSelectedLine) {
        const auto& last = *lastSelectedLine;
        if (last.horizontal) first = last.x == X && last.y == Y ? 0 : 2;
        else first = last.x == X && last.y == Y ? 1 : 3;
    }
    std::vector<std::pair<LineModel, bool>> sides;
    for (size_t i = 0; i < loop.size(); ++i) sides.push_back(loop[(first + i) % loop.size()]);
    return sides;
}

// The four calls to DrawLineOnScore run at once in this loop, so the old views start to go and the
// new ones are spawned at zero length before the sequence plays. What happens one after another is
// the growth of the new lines.
Sequence PemtarPresenter::DrawBoxLines(PlayerID seat, const BoxPosition& box) {
    GlobalLogger::Log("DrawBoxLines");
    auto sequence = Sequence::Create(this);
    for (const auto& [side, fromLeftOrBottom] : BoxSideLoop(box)) {
        sequence.Append(DrawLineOnScore(seat, side, fromLeftOrBottom));
    }
    return sequence;
}

Tween PemtarPresenter::DrawLineOnScore(PlayerID seat, const LineModel& line, bool fromLeftOrBottom) {
    // Looked up before the new view is recorded, since the record is then overwritten. When one
    // line closes two boxes, the shared side passes through here twice, and the second pass
    // dissolves the view made by the first.
    if (auto* old = LineView(line.horizontal, line.x, line.y)) {
        // The callback runs when the dissolve ends, and the object may be gone by then, for
        // instance with the whole board. The weak reference turns that case into a no-op.
        WeakRef<GameObject> fading(&old->GetGameObject());
        old->UseFullGlowDissolveFadeMaterial([fading] {
            if (auto* object = fading.Get()) {
                object->SetActive(false);
                object->Destroy();
            }
        });
    }
    auto* view = CreateLineView(seat, line, fromLeftOrBottom);
    // An empty tween of the same length stands in for a line that could not be made, so the
    // sequence still gets something to append and the other sides keep their timing.
    if (!view) return Tween::DelayedCall(this, LineGrowDuration, [] {});
    RecordLineView(line, *view, false);
    auto& object = view->GetGameObject();
    SetScaleAxis(object, AlongLine(line.horizontal), 0);
    return Tween::ScaleAxis(object, AlongLine(line.horizontal), 1, LineGrowDuration).SetEase(Ease::OutQuad);
}

void PemtarPresenter::DrawBox(PlayerID seat, const BoxPosition& box, const std::function<void()>& done) {
    GlobalLogger::Log("DrawBox");
    BoardSound::Play("MATCH-CAPTURE-BOX");
    // A box is named by its lower left dot, so the centre lies half a cell right and up: with a
    // cell of 2 and the dot at (0, 0), it is (1, 1).
    const Vector3 centre = DotPosition(box.x, box.y) + Vector3(dotCellSize / 2, dotCellSize / 2, 0);
    if (GameObject* fill = Spawn(boxPrefab, boxParentTransform, {centre.x, centre.y, 0})) {
        auto* view = fill->GetComponent<BoxPresenter>();
        // Seat numbers start at 1 and the list at 0. A number below 1 wraps to a huge size_t,
        // fails the bounds check and leaves the template's sprite.
        const auto index = static_cast<size_t>(ToNumber(seat) - 1);
        if (view && view->spriteRenderer && index < boxSpriteList.size()) view->spriteRenderer->sprite = boxSpriteList[index];
    }
    // Called in the same call, even if the fill did not spawn, so the badge does not depend on the
    // fill.
    if (done) done();
}

void PemtarPresenter::DrawBadge(PlayerID seat, const BoxPosition& box, const std::function<void()>& done) {
    GlobalLogger::Log("DrawBadge");
    const Vector3 centre = DotPosition(box.x, box.y) + Vector3(dotCellSize / 2, dotCellSize / 2, 0);
    GameObject* badge = Spawn(badgePrefab, badgeParentTransform, {centre.x, centre.y, 0});
    auto* view = badge ? badge->GetComponent<BadgePresenter>() : nullptr;
    if (!view) {
        // Without a badge there is no tween to wait for, so done is called here; otherwise a
        // caller waiting for it would hang.
        if (done) done();
        return;
    }
    const auto index = static_cast<size_t>(ToNumber(seat) - 1);
    if (view->spriteRenderer) {
        if (index < badgeSpriteList.size()) view->spriteRenderer->sprite = badgeSpriteList[index];
        if (gameCosmeticManager && gameCosmeticManager->GetBadgeCosmeticScriptableObject(seat)->FullNameEn() == DefaultBadgeName) {
            view->spriteRenderer->sortingOrder = DefaultBadgeSortingOrder;
        }
    }
    // The badge swells to 1.4 and settles at 1.2, which stays its final size. The sequence belongs
    // to the badge's view, not to the board, and done follows the second step.
    auto sequence = Sequence::Create(view)
                        .Append(Tween::Scale(*badge, {1.4f, 1.4f, 1}, BadgeStepDuration).SetEase(Ease::InOutBack))
                        .Append(Tween::Scale(*badge, {1.2f, 1.2f, 1}, BadgeStepDuration).SetEase(Ease::InOutBack));
    if (done) sequence.AppendCallback(done);
}

void PemtarPresenter::DrawBoxAndBadge(PlayerID seat, const BoxPosition& box) {
    // Capturing a plain this is enough here, because DrawBox calls the function before it returns.
    DrawBox(seat, box, [this, seat, box] { DrawBadge(seat, box); });
}

// Drops the boxes that lie off the board and keeps the rest in order, so one bad box does not
// cancel a capture. A refused seat gives an empty list, on which both callers stop.
std::vector<BoxPosition> PemtarPresenter::BoxesOnBoard(PlayerID seat, std::vector<BoxPosition> boxes) const {
    std::vector<BoxPosition> kept;
    if (!AcceptSeat(seat, "OnCaptureBox")) return kept;
    for (const auto& box : boxes) {
        if (IsOnBoard(box)) kept.push_back(box);
        else GlobalLogger::LogError("PemtarPresenter.OnCaptureBox: refused a box off the board " + BoxesToJson({box}));
    }
    return kept;
}

void PemtarPresenter::OnCaptureBox(PlayerID seat, std::vector<BoxPosition> boxes) {
    auto kept = BoxesOnBoard(seat, std::move(boxes));
    if (kept.empty()) return;
    // The lambda owns the list, and the task is not awaited: OnCaptureBox returns while the boxes
    // are still being drawn.
    StartTask([this, seat, kept = std::move(kept)] { return CaptureBoxes(seat, kept); }).Forget();
}

// Takes the list by value so that the coroutine's frame holds its own copy. A reference to the
// caller's list could dangle after the first co_await.
Task<void> PemtarPresenter::CaptureBoxes(PlayerID seat, std::vector<BoxPosition> boxes) {
    // Owned by this view: dropped, never resumed, when the board goes.
    for (const auto& box : boxes) {
        // The next box is not touched until this one has its four sides, the pause and its fill.
        co_await DrawBoxLines(seat, box).WaitForCompletion();
        co_await Delay(BoxFillDelay);
        DrawBoxAndBadge(seat, box);
    }
}

// Builds the same steps as CaptureBoxes but jumps to their end with Complete, for captures that
// must show at once. The sides of all boxes are finished before the first fill is drawn.
void PemtarPresenter::OnCaptureBoxInstantly(PlayerID seat, std::vector<BoxPosition> boxes) {
    const auto kept = BoxesOnBoard(seat, std::move(boxes));
    if (kept.empty()) return;
    auto sides = Sequence::Create(this);
    for (const auto& box : kept) sides.Append(DrawBoxLines(seat, box));
    sides.Complete();
    auto fills = Sequence::Create(this);
    for (const auto& box : kept) {
        fills.AppendInterval(BoxFillDelay);
        // The fill and badge are drawn from this callback, so the method relies on Complete
        // running it. The badge's own swelling is a separate sequence and is not completed here.
        fills.AppendCallback([self = WeakRef(this), seat, box] {
            if (auto* board = self.Get()) board->DrawBoxAndBadge(seat, box);
        });
    }
    fills.Complete();
}

// ---- hint lines --------------------------------------------------------------------------------

void PemtarPresenter::OnShowHint(PlayerID seat, LineModel line) {
    if (!AcceptSeat(seat, "OnShowHint")) return;
    if (!IsOnBoard(line)) {
        GlobalLogger::LogError("PemtarPresenter.OnShowHint: refused a line off the board " + line.ToJson());
        return;
    }
    DrawHintLine(seat, line);
}

Vector3 PemtarPresenter::HintStartPoint() const {
    if (auto* button = HintLineButton.Get()) {
        const Vector3 position = button->GetGameObject().Position();
        auto* canvas = button->GetGameObject().GetComponentInParent<Canvas>(true);
        // A button without a canvas is treated like one on an overlay canvas. If there is no main
        // camera to convert the pixels, the raw position is used as it is.
        const bool overlay = !canvas || canvas->RootCanvas().renderMode == RenderMode::ScreenSpaceOverlay;
        // An overlay canvas stands in screen pixels; a camera canvas already in the world.
        if (overlay) {
            if (auto* camera = Camera::Main()) {
                Vector3 world = camera->ScreenToWorldPoint({position.x, position.y, 10});
                return {world.x, world.y, 1};
            }
        }
        return {position.x, position.y, 1};
    }
    // No hint button (a game on the phone): the tracer rises from the bottom of the view.
    if (auto* camera = Camera::Main()) {
        const Vector3 bottom = camera->ViewportToWorldPoint({0.5f, 0.05f, 10});
        return {bottom.x, bottom.y, 1};
    }
    // Last resort with neither a button nor a camera, so that the caller still gets a point on the
    // board.
    return DotPosition(0, 0);
}

void PemtarPresenter::DrawHintLine(PlayerID seat, const LineModel& line) {
    const Vector3 a = DotPosition(line.x, line.y);
    const Vector3 b = line.horizontal ? DotPosition(line.x + 1, line.y) : DotPosition(line.x, line.y + 1);
    // Halfway between the two dots: with dots at (0, 0) and (2, 0), the hint sits at (1, 0).
    const Vector3 centre = line.horizontal ? Vector3((a.x + b.x) / 2, a.y, 1) : Vector3(a.x, (a.y + b.y) / 2, 1);
    if (hintGlowParticlleSystem) hintGlowParticlleSystem->GetGameObject().SetPosition(centre);
    auto self = WeakRef(this);
    // Runs when the tracer arrives, which may be after the board is gone, hence the weak
    // reference. Without a trail controller it runs at once, and the hint appears without a
    // flight.
    auto arrive = [self, seat, line, centre] {
        if (auto* board = self.Get()) board->ShowHintLine(seat, line, centre);
    };
    if (!hintTrailParticleController) {
        arrive();
        return;
    }
    hintTrailParticleController->PlayTailParticles(seat, HintStartPoint(), centre, std::move(arrive));
}

void PemtarPresenter::ShowHintLine(PlayerID seat, const LineModel& line, const Vector3& centre) {
    if (hintGlowParticlleSystem) hintGlowParticlleSystem->Play();
    GameObject* hint = Spawn(horizontalHintLineSpritePrefab, lineParentTransform, centre);
    if (!hint) {
        GlobalLogger::LogError("PemtarPresenter: the hint line template \"" + horizontalHintLineSpritePrefab + "\" did not load");
        return;
    }
    // One template serves both orientations. Its first child carries the picture, which comes from
    // the horizontal or the vertical list.
    auto* picture = hint->ChildCount() > 0 ? hint->GetChild(0)->GetComponent<SpriteRenderer>() : nullptr;
    const auto index = static_cast<size_t>(ToNumber(seat) - 1);
    const auto& pictures = line.horizontal ? hLineSpriteList : vLineSpriteList;
    if (picture) {
        if (index < pictures.size()) picture->sprite = pictures[index];
        auto& pictureObject = picture->GetGameObject();
        // The child grows along the line while the parent pulses across it. Two objects and two
        // axes keep these tweens from overwriting each other's scale.
        SetScaleAxis(pictureObject, AlongLine(line.horizontal), 0);
        Tween::ScaleAxis(pictureObject, AlongLine(line.horizontal), 1, LineGrowDuration);
    }
    Tween::ScaleAxis(*hint, AcrossLine(line.horizontal), 1.5f, hintLineFlashInterval)
        .SetEase(Ease::InOutBack)
        .SetLoops(-1, LoopType::Yoyo);
    // The flash loops without end, so the hint has to be listed here for TryDestroyHintLine to
    // find and stop it.
    instaciatedHintLineList.emplace_back(hint);
    if (picture) {
        picture->color = Color::White().WithAlpha(0.5f);
        Tween::ColorTo(*picture, Color::White(), hintLineFlashInterval).SetLoops(-1, LoopType::Yoyo);
    }
}

// Ends the hints on screen; called when a line is played and when a fold is shown. It does nothing
// to the list if no hint was drawn.
void PemtarPresenter::TryDestroyHintLine() {
    if (hintGlowParticlleSystem) hintGlowParticlleSystem->Stop();
    auto* tweens = TweenSystem::Current();
    for (auto& weak : instaciatedHintLineList) {
        auto* hint = weak.Get();
        if (!hint) continue;
        if (tweens) {
            // ShowHintLine starts tweens on three kinds of target: the hint object, the picture's
            // renderer and the picture's object. Each has to be killed by its own target before
            // the hint is destroyed, or an endless loop would go on with an object that is gone.
            tweens->KillTarget(*hint);
            for (auto* renderer : hint->GetComponentsInChildren<SpriteRenderer>(true)) {
                tweens->KillTarget(*renderer);
                tweens->KillTarget(renderer->GetGameObject());
            }
        }
        hint->Destroy();
    }
    instaciatedHintLineList.clear();
}
