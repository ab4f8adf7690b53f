/*
 * Lays out a static waiting screen from code: a stretched background picture, a small board drawn
 * from filled rectangles and dots, and a column with two lines of text. Everything on the board is
 * placed from the three measures below, so the lines keep meeting the dots when one of them
 * changes.
 */
#include "framework/widgets/StartUpScreen.h"

#include "engine/GameObject.h"
#include "framework/ui/Ui.h"

namespace {

// The board motif's measures: three dots a row, `kStep` apart.
constexpr float kDot = 48;
// Measured between dot centres, not edges: the dots stand at -180, 0 and 180 on each axis.
constexpr float kStep = 180;
constexpr float kLine = 20;

void Edge(Ui board, const char* name, const char* colour, Vector2 size, Vector2 at) {
    board.Child(name).Size(size.x, size.y).Offset(at.x, at.y).Fill(colour, "small");
}

}  // namespace

void StartUpScreen::Build(GameObject& screen) {
    Ui root(screen);
    root.Child("Background").Stretch().Picture("UI/Background_Main", false);

    // A corner of a board: nine dots, the four lines of one closed box in its colour and the
    // opponent's line beside it.
    Ui board = root.Child("Board").Anchor(Ui::kCenter).Size(2 * kStep + kDot, 2 * kStep + kDot).Offset(0, 300);
    // A line is one step plus its own thickness, 200 long, so it passes each dot centre by 10 and
    // the lines of the box overlap fully at its corners.
    const float half = kStep / 2, span = kStep + kLine;
    // The fill is 160 wide, which is the step less one line thickness, so it ends at the inner
    // edges of the four lines around it.
    board.Child("Box").Size(kStep - kLine, kStep - kLine).Offset(-half, half).Fill("seatRed", "small").color.a = 0.3f;
    Edge(board, "LineTop", "seatRed", {span, kLine}, {-half, kStep});
    Edge(board, "LineBottom", "seatRed", {span, kLine}, {-half, 0});
    Edge(board, "LineLeft", "seatRed", {kLine, span}, {-kStep, half});
    Edge(board, "LineRight", "seatRed", {kLine, span}, {0, half});
    Edge(board, "LineBlue", "seatBlue", {kLine, span}, {kStep, -half});
    Edge(board, "LineGreen", "seatGreen", {span, kLine}, {half, -kStep});
    Ui dots = board.Child("Dots").Stretch();
    // The spacing is the gap between cells: 180 - 48 = 132. Three cells and two gaps make 408,
    // exactly the board's size.
    dots.Grid({kDot, kDot}, {kStep - kDot, kStep - kDot}, 3, TextAnchor::MiddleCenter);
    for (int i = 0; i < 9; ++i) dots.Child("Dot").Fill("text", "pill");

    Ui words = root.Child("Words").Anchor(Ui::kCenter).Size(1000, 360).Offset(0, -170);
    words.Column("m", {}, TextAnchor::UpperCenter);
    words.Child("Title").Size(1000, 170).Label("پِمتار", "Display", TextAnchor::MiddleCenter);
    words.Child("Status").Size(1000, 80).Label("در حال اتصال به سرور بازی…", "BodyMuted", TextAnchor::MiddleCenter);
}
