/*
 * Moves a strip of pages by drag, by slide or at once. Dragging only shifts the strip; letting go
 * picks a page and passes it to GoToPage, whose tween ends in Land. JumpToPage reaches Land
 * directly, so `currentPage` changes nowhere else and keeps the old page during a slide.
 */
#include "framework/ui/PagedScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace {

// A swipe this far across a page moves to the next one.
constexpr float kSwipeShare = 0.2f;

}  // namespace

float PagedScrollView::PageWidth() const {
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->GetRect().width : 0;
}

// A page count of zero or less is treated as one page, which keeps the clamp's range valid.
int32_t PagedScrollView::Clamp(int32_t page) const { return std::clamp(page, 0, std::max(pageCount, 1) - 1); }

void PagedScrollView::GoToPage(int32_t page) {
    auto* strip = content.Get();
    if (!strip) return;
    page = Clamp(page);
    snap.Kill();
    const Vector2 target{-PageWidth() * static_cast<float>(page), strip->AnchoredPosition().y};
    // The tween holds only a weak reference, so a view destroyed during the slide is not called.
    auto self = WeakRef(this);
    snap = Tween::AnchoredMove(*strip, target, kSnapSeconds).SetEase(Ease::OutQuad).OnComplete([self, page] {
        if (self) self->Land(page);
    });
}

void PagedScrollView::JumpToPage(int32_t page) {
    auto* strip = content.Get();
    if (!strip) return;
    page = Clamp(page);
    snap.Kill();
    strip->SetAnchoredPosition({-PageWidth() * static_cast<float>(page), strip->AnchoredPosition().y});
    Land(page);
}

void PagedScrollView::Land(int32_t page) {
    // Stored before the event, so listeners already read the new CurrentPage.
    currentPage = page;
    onPageChange.Invoke(page);
}

void PagedScrollView::OnBeginDrag(PointerEventData& data) {
    // Stops a running slide from moving the strip against the finger.
    snap.Kill();
    dragStartX = data.position.x;
}

void PagedScrollView::OnDrag(PointerEventData& data) {
    auto* strip = content.Get();
    if (!strip) return;
    const float width = PageWidth();
    const float x = std::clamp(strip->AnchoredPosition().x + data.delta.x, -width * static_cast<float>(pageCount - 1), 0.0f);
    strip->SetAnchoredPosition({x, strip->AnchoredPosition().y});
}

void PagedScrollView::OnEndDrag(PointerEventData& data) {
    const float moved = data.position.x - dragStartX;
    const float width = PageWidth();
    int32_t page = currentPage;
    // On a page 1080 wide the finger must travel more than 216. Moving left brings the next page;
    // a shorter swipe slides back to the current one, and GoToPage clamps at both ends.
    if (width > 0 && std::abs(moved) > width * kSwipeShare) page += moved < 0 ? 1 : -1;
    GoToPage(page);
}
