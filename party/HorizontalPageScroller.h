#pragma once
// A horizontal row of pages that a finger drags and that snaps to one page when let go. Pages
// run from right to left (the Persian reading order): the first page is at the right, and a
// swipe to the right brings the next one. Reports the selected page whenever it changes.
#include <cstdint>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

class HorizontalPageScroller : public Component, public IDragHandler {
public:
    static constexpr double kSnapSeconds = 0.2;
    // A swipe of this share of a page turns it, even when it ends nearer the old page.
    static constexpr float kTurnShare = 0.2f;

    // Editor-set: the row of pages (a child of this object) and the pages' width.
    WeakRef<RectTransform> content;
    float pageWidth = 0;
    int32_t pageCount = 0;
    UiEvent<int32_t> onPageChanged;

    [[nodiscard]] int32_t SelectedPage() const { return selectedPage; }
    // Snaps to `page` (held to the pages there are) and reports it when it changed.
    void SelectPage(int32_t page);
    void NextPage() { SelectPage(selectedPage + 1); }
    void PreviousPage() { SelectPage(selectedPage - 1); }

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

private:
    [[nodiscard]] float OffsetOf(int32_t page) const { return static_cast<float>(page) * pageWidth; }

    int32_t selectedPage = 0;
    float dragStartX = 0;
};
