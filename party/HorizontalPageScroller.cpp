/*
 * Turns finger drags into page turns. OnBeginDrag stores the row's start position, OnDrag moves
 * the row with the finger, and OnEndDrag picks a page and hands it to SelectPage, which also
 * serves direct calls. A page's offset is its index times pageWidth, so higher pages mean larger
 * x.
 */
#include "party/HorizontalPageScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"

void HorizontalPageScroller::SelectPage(int32_t page) {
    page = std::clamp(page, 0, std::max(pageCount - 1, 0));
    if (auto* row = content.Get()) {
        Vector2 target = row->AnchoredPosition();
        target.x = OffsetOf(page);
        Tween::AnchoredMove(*row, target, kSnapSeconds).SetEase(Ease::OutQuad);
    }
    // The slide above runs even for the page already selected, since a short drag must settle
    // back; just the event is skipped.
    if (page == selectedPage) return;
    selectedPage = page;
    onPageChanged.Invoke(page);
}

void HorizontalPageScroller::OnBeginDrag(PointerEventData&) {
    if (auto* row = content.Get()) dragStartX = row->AnchoredPosition().x;
}

void HorizontalPageScroller::OnDrag(PointerEventData& data) {
    auto* row = content.Get();
    auto* canvas = GetGameObject().GetComponentInParent<Canvas>();
    if (!row || !canvas || pageWidth <= 0) return;
    // The finger's movement in this object's local units.
    ScreenMapping mapping = canvas->Mapping();
    float depth = canvas->RootCanvasPlane();
    auto& view = GetGameObject();
    Vector3 now = view.InverseTransformPoint(mapping.ToWorld(data.position, depth));
    Vector3 before = view.InverseTransformPoint(mapping.ToWorld(data.position - data.delta, depth));
    Vector2 position = row->AnchoredPosition();
    // A little give past the first and the last page, no more.
    const float slack = pageWidth * 0.25f;
    position.x = std::clamp(position.x + (now.x - before.x), -slack, OffsetOf(pageCount - 1) + slack);
    row->SetAnchoredPosition(position);
}

void HorizontalPageScroller::OnEndDrag(PointerEventData&) {
    auto* row = content.Get();
    if (!row || pageWidth <= 0) return;
    const float x = row->AnchoredPosition().x;
    const float moved = x - dragStartX;
    // With pageWidth 1000 and page 0 selected, ending at x 250 rounds to 0, but a move of 250
    // passes the threshold of 200, so page 1 is chosen.
    int32_t page = static_cast<int32_t>(std::lround(x / pageWidth));
    // A short swipe still turns one page in its direction.
    if (page == selectedPage && std::fabs(moved) >= pageWidth * kTurnShare) page += moved > 0 ? 1 : -1;
    SelectPage(page);
}
