#pragma once
// A strip of equal pages side by side that the player swipes through: `content` holds the pages
// in a row, each as wide as this view, and a swipe or GoToPage slides it to a page and snaps
// there. Every landing on a page reports its number through onPageChange (also a landing on the
// page already shown, so a swipe back still counts as a change of the player's).
#include <cstdint>

#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

class PagedScrollView : public Component, public IDragHandler {
public:
    static constexpr double kSnapSeconds = 0.3;

    WeakRef<RectTransform> content;  // its children are the pages, left to right
    int32_t pageCount = 1;
    UiEvent<int32_t> onPageChange;

    [[nodiscard]] int32_t CurrentPage() const { return currentPage; }
    // Slides to `page` (clamped to the pages there are) and reports it once there.
    void GoToPage(int32_t page);
    // Shows `page` at once and reports it.
    void JumpToPage(int32_t page);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    [[nodiscard]] float PageWidth() const;
    [[nodiscard]] int32_t Clamp(int32_t page) const;
    void Land(int32_t page);

    int32_t currentPage = 0;
    float dragStartX = 0;
    Tween snap;
};
