// The inventory grid's layout: a clipped viewport over the parent with the card grid scrolling in
// it, and the three-column and two-column layouts that a fill copies onto the grid.
#include "economy/CosmeticItemPresenter.h"
#include "economy/InventorySectionUI.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/Ui.h"

void InventorySectionUI::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Stretch();
    auto& section = ui.Add<InventorySectionUI>();
    Ui viewport = ui.Child("Viewport").Stretch();
    viewport.Add<RectMask2D>();
    // Drags anywhere in the grid scroll it, between the cards too.
    viewport.Fill("navy").color.a = 0;
    viewport.Object().GetComponent<Image>()->raycastTarget = true;
    Ui content = viewport.Child("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
    content.Grid({300, 400}, {25, 25}, 3).FitContent(false, true);
    section.gridLayout = WeakRef(content.Object().GetComponent<GridLayoutGroup>());
    section.gridLayout->padding = {10, 10, 24, 40};
    section.gridContent = WeakRef(&content.Object());
    auto& scroll = ui.Add<ScrollRect>();
    scroll.content = WeakRef(&content.Rect());
    scroll.viewport = WeakRef(&viewport.Rect());
    section.scrollRect = WeakRef(&scroll);

    section.threeColumnLayout.cellSize = {300, 400};
    section.threeColumnLayout.constraintCount = 3;
    section.threeColumnLayout.spacing = {30, 30};
    section.threeColumnLayout.padding = {10, 10, 24, 40};
    section.twoColumnLayout.cellSize = {460, 620};
    section.twoColumnLayout.constraintCount = 2;
    section.twoColumnLayout.spacing = {40, 40};
    section.twoColumnLayout.padding = {10, 10, 24, 40};
}
