/*
 * Checks where rectangles end up after anchoring, layout groups, scrolling and drawing. Most tests
 * need no frame: changes to a rectangle show at once, and layout groups are run by an explicit
 * rebuild or canvas update. The scroll drags and the label go through the main loop, since they
 * depend on input and on the draw list. Local positions have y up from the parent's centre, while
 * the draw list measures y down from the top of the screen.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace {
class UiLayoutTest : public UiFixture {
protected:
    // The object must already have a RectTransform, because the pointer found is dereferenced
    // directly.
    RectTransform& Rt(GameObject& object) { return *object.GetComponent<RectTransform>(); }
};
}  // namespace

TEST_F(UiLayoutTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
    auto& canvas = MakeCanvas("Canvas");
    auto& panel = MakeRect(canvas, "Panel", {0, 0}, {400, 400});
    auto& corner = MakeRect(panel, "Corner", {-10, -10}, {50, 50});
    Rt(corner).SetAnchors({1, 1}, {1, 1});  // top-right
    // Set again after the anchors move, so that the offset is measured from the panel's top-right
    // corner and not from its centre.
    Rt(corner).SetAnchoredPosition({-10, -10});
    auto& fill = MakeRect(panel, "Fill", {0, 0}, {0, 0});
    Rt(fill).SetAnchors({0, 0}, {1, 1});
    Rt(fill).SetSizeDelta({-20, -20});

    // The top-right corner is now at (300, 100) from the centre, and the -10 offsets give (290,
    // 90). Fill stretches with the panel, less 20 on each axis: 580 by 180.
    Rt(panel).SetSizeDelta({600, 200});
    EXPECT_EQ(Rt(corner).AnchoredPosition(), Vector2(-10, -10));
    EXPECT_EQ(corner.LocalPosition().XY(), Vector2(290, 90));
    EXPECT_EQ(Rt(fill).Size(), Vector2(580, 180));
    EXPECT_EQ(panel.Position().XY(), ScreenCentre) << "the panel's own centre stays";
}

TEST_F(UiLayoutTest, AVerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    auto& canvas = MakeCanvas("Canvas");
    auto& list = MakeRect(canvas, "List", {0, 0}, {500, 1000});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    group.padding = {10, 10, 20, 0};
    group.spacing = 5;
    // Otherwise the spare height of the 1000-high list would be shared out among the rows and they
    // would not stay at 100.
    group.childForceExpandHeight = false;
    for (const char* name : {"A", "B", "C"}) {
        auto& row = MakeRect(list, name, {0, 0}, {1, 1});
        auto& element = row.AddComponent<LayoutElement>();
        element.preferredHeight = 100;
    }
    list.GetChild(1)->SetActive(false);  // inactive rows take no room
    LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(list));

    // Distance from the list's top edge down to a row's top edge; 50 is half the row height. The
    // index still counts the inactive row, so C is 2.
    auto top = [&](size_t i) { return Rt(list).GetRect().Max().y - (list.GetChild(i)->LocalPosition().y + 50); };
    EXPECT_FLOAT_EQ(top(0), 20);
    // Padding 20, row A's 100 and one spacing of 5. The inactive row adds neither its height nor a
    // second spacing.
    EXPECT_FLOAT_EQ(top(2), 125);
    EXPECT_EQ(Rt(*list.GetChild(0)).Size(), Vector2(480, 100)) << "width expands to the padded span";
    EXPECT_FLOAT_EQ(group.ComputedPreferred(1), 20 + 100 + 5 + 100);
}

TEST_F(UiLayoutTest, AContentSizeFitterGrowsToItsGroupsPreferredSize) {
    auto& canvas = MakeCanvas("Canvas");
    auto& content = MakeRect(canvas, "Content", {0, 0}, {500, 10});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.childForceExpandHeight = false;
    // The group works out the preferred height and the fitter applies it: four rows of 150 replace
    // the starting height of 10 with 600.
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) MakeRect(content, "Row", {0, 0}, {1, 1}).AddComponent<LayoutElement>().preferredHeight = 150;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(Rt(content).Size().y, 600);
}

TEST_F(UiLayoutTest, AGridFillsRowsFromItsStartCorner) {
    struct Case {
        const char* name;
        GridLayoutGroup::Corner corner;
        GridLayoutGroup::StartAxis axis;
        Vector2 fourth;  // centre of the fourth cell, relative to the grid's top-left corner
    };
    // Cells of 100 with gaps of 10 have centres at 50, 160 and 270 across and at -50 and -160
    // down. Filling by rows, the fourth card opens the second row, at the left or right end
    // depending on the corner. Filling by columns, five cards in three columns need two rows, so
    // the fourth is the lower cell of the second column.
    const Case cases[] = {
        {"rows from the upper left", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::StartAxis::Horizontal, {50, -160}},
        {"rows from the upper right", GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::StartAxis::Horizontal, {270, -160}},
        {"columns from the upper left", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::StartAxis::Vertical, {160, -160}},  // two rows for five cards
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& canvas = MakeCanvas("Canvas");
        auto& grid = MakeRect(canvas, "Grid", {0, 0}, {320, 400});
        auto& layout = grid.AddComponent<GridLayoutGroup>();
        layout.cellSize = {100, 100};
        layout.spacing = {10, 10};
        layout.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        layout.constraintCount = 3;
        layout.startCorner = c.corner;
        layout.startAxis = c.axis;
        for (int i = 0; i < 5; ++i) MakeRect(grid, "Card", {0, 0}, {1, 1});
        LayoutRebuilder::ForceRebuildLayoutImmediate(Rt(grid));
        Vector2 topLeft{Rt(grid).GetRect().x, Rt(grid).GetRect().Max().y};
        EXPECT_EQ(grid.GetChild(3)->LocalPosition().XY() - topLeft, c.fourth);
        EXPECT_EQ(Rt(*grid.GetChild(3)).Size(), Vector2(100, 100));
        // Each case builds its own canvas, so this one is destroyed and flushed here without
        // waiting for a frame.
        canvas.Destroy();
        scene.FlushDestroys();
    }
}

TEST_F(UiLayoutTest, AScrollViewsNormalizedPositionIsOneAtTheTopAndDragsStayInside) {
    auto& canvas = MakeCanvas("Canvas");
    auto& view = MakeImage(canvas, "Scroll View", {0, 0}, {600, 800}).GetGameObject();
    auto& content = MakeRect(view, "Content", {0, 0}, {600, 2000});
    // With anchors and pivot on the top edge, an anchored y of 0 shows the top of the content, and
    // y grows as the view scrolls down.
    Rt(content).SetAnchors({0, 1}, {1, 1});
    Rt(content).SetPivot({0.5f, 1});
    Rt(content).SetSizeDelta({0, 2000});
    Rt(content).SetAnchoredPosition({0, 0});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = WeakRef<RectTransform>(&Rt(content));
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    // The content is 2000 high and the view 800, which leaves 1200 to scroll; position p puts y at
    // (1 - p) * 1200.
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(Rt(content).AnchoredPosition().y, 1200) << "the bottom of the content meets the viewport's";
    scroll.SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(Rt(content).AnchoredPosition().y, 600);

    loop.RunFrame();
    // The content follows the pointer by the full distance, 600 - 300 = 300, with nothing lost to
    // the drag threshold.
    Drag(ScreenCentre, ScreenCentre + Vector2(0, -300));  // pull down: toward the top
    EXPECT_FLOAT_EQ(Rt(content).AnchoredPosition().y, 300);
    // 300 - 390 would give -90, which is held at 0.
    Drag(ScreenCentre, ScreenCentre + Vector2(0, -390));
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1) << "kept inside: no space above the content";
}

TEST_F(UiLayoutTest, ALabelDrawsRightAlignedInItsRectangleWithItsStyle) {
    auto& canvas = MakeCanvas("Canvas");
    auto& label = MakeRect(canvas, "Title", {0, 800}, {800, 100}).AddComponent<Text>();
    label.text = "بازی آفلاین 123 با ربات";
    label.fontSize = 48;
    label.persianDigits = true;
    loop.RunFrame();
    const auto& commands = renderer.LastFrame().Commands();
    ASSERT_EQ(commands.size(), 1u);
    const auto& text = std::get<DrawText>(commands[0]);
    // The centre is at (540, 1760) with y up, so the left edge is 540 - 400 = 140 and the top edge
    // is 1810, which is 1920 - 1810 = 110 from the top.
    EXPECT_EQ(text.rect, (DrawRect{140, 110, 800, 100})) << "y is from the top in the draw list";
    // The test sets neither alignment nor direction, so both must come from the label's defaults
    // or from its text.
    EXPECT_EQ(text.hAlign, TextHAlign::Right);
    EXPECT_TRUE(text.style.rightToLeft);
    EXPECT_TRUE(text.style.persianDigits);
    EXPECT_FLOAT_EQ(text.style.fontSize, 48);
}
