/*
 * Lays out the board and answers position and range questions about it. Setup keeps the size
 * asset, cosmetics and viewing seat in fields, because every later step reads them from there. It
 * then spawns the dots, with a touch target between each pair of neighbours, fits the board
 * picture around them, and prepares line pictures and badges per seat. Line pictures are cached by
 * a text key of seat name, orientation and growing end. The range checks need the size asset, so
 * before Setup they refuse everything.
 */
#include "board/PemtarPresenter.h"

#include <cmath>
#include <numbers>

#include "board/BoardSound.h"
#include "engine/MainLoop.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"

namespace {

// Where each orientation's picture is anchored: a line grows from its anchor. The two ends of
// one orientation are not mirror images: the pictures were drawn to sit on the dots so.
struct Anchor {
    // Second half of the picture's cache key; it has to match the endings SeatLineKey builds, or a
    // lookup finds nothing.
    const char* suffix;
    bool horizontal;
    // Fractions of the picture's width and height, with y counted upwards. Values outside 0 to 1
    // put the anchor beyond the edge: 1.04 lies 4% of the height above the top.
    float px, py;
};
constexpr Anchor kAnchors[] = {
    {"_H_Left", true, 0, 0.4f},
    {"_H_Right", true, 1, 0.5f},
    {"_V_Top", false, 0.5f, 1.04f},
    {"_V_Bottom", false, 0.5f, -0.05f},
};

}  // namespace

// For a vertical line the flag means the bottom end, for a horizontal one the left: ("Gray",
// false, true) gives "Gray_V_Bottom".
std::string PemtarPresenter::SeatLineKey(std::string_view seatName, bool horizontal, bool fromLeftOrBottom) {
    std::string key(seatName);
    if (horizontal) key += fromLeftOrBottom ? "_H_Left" : "_H_Right";
    else key += fromLeftOrBottom ? "_V_Bottom" : "_V_Top";
    return key;
}

std::shared_ptr<const Sprite> PemtarPresenter::CreateSpriteWithPivot(const std::shared_ptr<const Sprite>& picture,
                                                                     float px, float py) {
    if (!picture) return nullptr;
    const Rect& rect = picture->TextureRect();
    const auto& texture = picture->Texture();
    // Without a usable texture size the picture's own size stands in, which makes the factor below
    // 1 and avoids dividing by zero.
    const float tw = texture && texture->width > 0 ? static_cast<float>(texture->width) : rect.width;
    const float th = texture && texture->height > 0 ? static_cast<float>(texture->height) : rect.height;
    return picture->WithPivot({px * rect.width / tw, py * rect.height / th});
}

void PemtarPresenter::Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config, int32_t playerCount,
                            std::shared_ptr<GameCosmeticManager> cosmetics, PlayerID seat) {
    // Checked before any field is written, so a refused call leaves the board as it was.
    if (!config || !cosmetics) {
        GlobalLogger::LogError("PemtarPresenter.Setup: no board-size asset or no seat cosmetics; the board stays empty");
        return;
    }
    SelfPlayerID = seat;
    presenterConfig = std::move(config);
    gameCosmeticManager = std::move(cosmetics);
    playerNumber = playerCount;
    if (boardSpriteRenderer) {
        boardSpriteRenderer->sprite = gameCosmeticManager->GetBoardCosmeticScriptableObject(SelfPlayerID)->GetBoardSprite();
    }
    if (auto* loop = MainLoop::Current()) loop->SetTargetFrameRate(60);
    // The dots come first: fitting the board picture measures the distance between the outer ones.
    GenerateDotsAndLineTargets();
    FitBoardPicture();
    CreateSeatLinePictures(playerCount);
    CacheBadges(playerCount);
}

// An object without a given parent goes under the presenter itself. Null means there is no
// catalogue or the template did not load, so callers have to check.
GameObject* PemtarPresenter::Spawn(const std::string& prefab, GameObject* parent, const Vector3& position) const {
    auto* catalogue = AssetCatalogue::Current();
    GameObject* object = catalogue ? catalogue->Instantiate(prefab, parent ? parent : &GetGameObject()) : nullptr;
    if (!object) return nullptr;
    object->SetPosition(position);
    return object;
}

// Prefers where the dot really stands and falls back to the computed grid point for an index with
// no dot. Before the grid exists the answer is the origin.
Vector3 PemtarPresenter::DotPosition(int32_t x, int32_t y) const {
    if (x >= 0 && y >= 0 && static_cast<size_t>(x) < dotsTransforms.size() &&
        static_cast<size_t>(y) < dotsTransforms[static_cast<size_t>(x)].size()) {
        if (auto* dot = dotsTransforms[static_cast<size_t>(x)][static_cast<size_t>(y)]) return dot->Position();
    }
    if (dotsPositions) return Vector3(dotsPositions->GetWorldPosition(x, y), 0);
    return {};
}

void PemtarPresenter::GenerateDotsAndLineTargets() {
    const auto& dots = presenterConfig->pemtarConfig;
    dotsPositions.emplace(dotCellSize, Vector3(presenterConfig->dotOrigin, 0));
    // Negative counts are raised to 0, since cast to size_t they would become enormous sizes.
    // Slots start as null until their dot is spawned.
    dotsTransforms.assign(static_cast<size_t>(std::max(dots.xVerticesCount, 0)),
                          std::vector<GameObject*>(static_cast<size_t>(std::max(dots.yVerticesCount, 0)), nullptr));
    const auto dotSprite = gameCosmeticManager->GetBoardCosmeticScriptableObject(SelfPlayerID)->GetDotSprite();
    for (int32_t x = 0; x < dots.xVerticesCount; ++x) {
        for (int32_t y = 0; y < dots.yVerticesCount; ++y) {
            GameObject* dot = Spawn(dotPrefab, dotParentTransform, Vector3(dotsPositions->GetWorldPosition(x, y), 0));
            if (!dot) {
                GlobalLogger::LogError("PemtarPresenter: the dot template \"" + dotPrefab + "\" did not load");
                // Giving up at the first failure also means the neighbours dereferenced below are
                // never null.
                return;
            }
            auto* view = dot->GetComponent<DotPresenter>();
            if (view) {
                if (view->spriteRenderer) view->spriteRenderer->sprite = dotSprite;
                view->dotModel.emplace(x, y);
                dotPresenterDictionary[{x, y}] = view;
            }
            dotsTransforms[static_cast<size_t>(x)][static_cast<size_t>(y)] = dot;
            // Looking only back to the smaller x and y finds neighbours that already exist and
            // makes each target once: 3 by 3 dots give 6 horizontal and 6 vertical ones. A line is
            // named by its end with the smaller index, so dot (2, 1) adds horizontal line (1, 1).
            if (x > 0) CreateLineTarget(*dotsTransforms[static_cast<size_t>(x - 1)][static_cast<size_t>(y)], *dot, {true, x - 1, y});
            if (y > 0) CreateLineTarget(*dotsTransforms[static_cast<size_t>(x)][static_cast<size_t>(y - 1)], *dot, {false, x, y - 1});
        }
    }
    // The spacing of two dots in a row; a board with a single column keeps the earlier value.
    if (dots.xVerticesCount > 1) lineRendererRadius = std::abs(DotPosition(1, 0).x - DotPosition(0, 0).x);
}

void PemtarPresenter::FitBoardPicture() {
    // Only a sliced picture is stretched; others keep the size and place the template gave them.
    if (!boardSpriteRenderer || boardSpriteRenderer->drawMode != SpriteDrawMode::Sliced) return;
    const auto& dots = presenterConfig->pemtarConfig;
    const Vector3 first = DotPosition(0, 0), last = DotPosition(dots.xVerticesCount - 1, dots.yVerticesCount - 1);
    // The margin counts on both sides: dots spanning 2 units with a margin of 0.6 give 3.2.
    boardSpriteRenderer->size = {std::abs(last.x - first.x) + 2 * boardMargin, std::abs(last.y - first.y) + 2 * boardMargin};
    auto& picture = boardSpriteRenderer->GetGameObject();
    // Centred on the dots, while z stays so that the picture keeps its depth.
    picture.SetPosition({(first.x + last.x) / 2, (first.y + last.y) / 2, picture.Position().z});
}

// Stretches one template between two dots: placed at their midpoint, scaled to their distance and
// turned along them. The line is stored on the view, so the target itself tells which line it
// stands for.
void PemtarPresenter::CreateLineTarget(GameObject& a, GameObject& b, LineModel line) {
    const Vector3 from = a.Position(), to = b.Position();
    GameObject* target = Spawn(lineColliderPrefab, lineColliderParentTransform, (from + to) * 0.5f);
    if (!target) return;
    if (auto* view = target->GetComponent<LinePresenter>()) view->lineModel = line;
    const float distance = Vector3::Distance(from, to);
    // The offset shortens the target: a distance of 1 with an offset of 0.2 gives 0.8.
    target->SetLocalScale({std::abs(distance - lineColliderDistanceOffset), lineColliderWidth, 1});
    // The target's x axis along A to B (no turn for dots that coincide).
    const Vector3 direction = distance > 0.00001f ? (to - from) / distance : Vector3::Zero();
    // A B straight above A gives direction (0, 1) and so 90 degrees; a zero direction gives 0.
    const float degrees = std::atan2(direction.y, direction.x) * 180 / std::numbers::pi_v<float>;
    target->SetEulerAngles({0, 0, degrees});
}

void PemtarPresenter::CreateSeatLinePictures(int32_t playerCount) {
    for (const auto& anchor : kAnchors) {
        createdSpriteLinesDictionary[std::string("Gray") + anchor.suffix] =
            CreateSpriteWithPivot(anchor.horizontal ? horizontalGraySprite : verticalGraySprite, anchor.px, anchor.py);
    }
    // Seats count from 1 and lists from 0, hence p - 1 below. Four is the upper limit whatever
    // count is passed.
    for (int32_t p = 1; p <= playerCount && p <= 4; ++p) {
        const auto seat = static_cast<PlayerID>(p);
        const auto skin = gameCosmeticManager->GetLineCosmeticScriptableObject(seat);
        const auto index = static_cast<size_t>(p - 1);
        // The lists only grow, so entries of seats not in this game stay as they were set.
        if (hLineSpriteList.size() <= index) hLineSpriteList.resize(index + 1);
        if (vLineSpriteList.size() <= index) vLineSpriteList.resize(index + 1);
        hLineSpriteList[index] = skin->GetHorizontalSprite(seat);
        vLineSpriteList[index] = skin->GetVerticalSprite(seat);
        for (const auto& anchor : kAnchors) {
            createdSpriteLinesDictionary[std::string(PlayerIDName(seat)) + anchor.suffix] = CreateSpriteWithPivot(
                anchor.horizontal ? hLineSpriteList[index] : vLineSpriteList[index], anchor.px, anchor.py);
        }
    }
}

void PemtarPresenter::CacheBadges(int32_t playerCount) {
    // Any count other than 4 is treated as a two-seat game.
    const int32_t seats = playerCount == 4 ? 4 : 2;
    if (badgeSpriteList.size() < static_cast<size_t>(seats)) badgeSpriteList.resize(static_cast<size_t>(seats));
    for (int32_t p = 1; p <= seats; ++p) {
        const auto seat = static_cast<PlayerID>(p);
        badgeSpriteList[static_cast<size_t>(p - 1)] =
            gameCosmeticManager->GetBadgeCosmeticScriptableObject(seat)->GetSpriteByPlayerID(seat);
    }
}

// Logs a refused seat under the name passed in `what`; the caller has to drop the event when this
// returns false.
bool PemtarPresenter::AcceptSeat(PlayerID seat, const char* what) const {
    const int32_t number = ToNumber(seat);
    if (number >= 1 && number <= 4) return true;
    GlobalLogger::LogError(std::string("PemtarPresenter.") + what + ": refused seat " + std::to_string(number) +
                           " (a board has seats 1 to 4)");
    return false;
}

bool PemtarPresenter::IsOnBoard(const LineModel& line) const {
    if (!presenterConfig) return false;
    const auto& dots = presenterConfig->pemtarConfig;
    // A line needs a second dot after its first, so its own direction has one start fewer. On 3 by
    // 3 dots a horizontal line may have x 0 to 1 and y 0 to 2.
    const int32_t maxX = dots.xVerticesCount - (line.horizontal ? 1 : 0);
    const int32_t maxY = dots.yVerticesCount - (line.horizontal ? 0 : 1);
    return line.x >= 0 && line.y >= 0 && line.x < maxX && line.y < maxY;
}

bool PemtarPresenter::IsOnBoard(const BoxPosition& box) const {
    if (!presenterConfig) return false;
    const auto& dots = presenterConfig->pemtarConfig;
    // A box is named by its corner with the smallest x and y, so both stop one short of the last
    // dot: 3 by 3 dots allow 0 to 1 each way, four boxes.
    return box.x >= 0 && box.y >= 0 && box.x < dots.xVerticesCount - 1 && box.y < dots.yVerticesCount - 1;
}

// Null when the line has no recorded view; the entries are weak references, so a recorded view may
// also be gone by now.
LinePresenter* PemtarPresenter::LineView(bool horizontal, int32_t x, int32_t y) const {
    auto it = linePresenterDictionary.find({horizontal, x, y});
    return it == linePresenterDictionary.end() ? nullptr : it->second.Get();
}

// The name has to stay equal to TickSound, or a tick started under that constant would not be
// stopped when the board goes.
void PemtarPresenter::OnDestroyed() { BoardSound::Stop("MATCH-TIMER-TICTIC"); }
