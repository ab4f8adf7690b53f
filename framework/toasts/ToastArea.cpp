/*
 * Places the active children anew on every update, so a toast that leaves or changes height moves
 * those below it.
 */
#include "framework/toasts/ToastArea.h"

#include "engine/ui/RectTransform.h"

void ToastArea::OnUpdate() {
    auto& area = GetGameObject();
    float top = 0;
    for (size_t i = 0; i < area.ChildCount(); ++i) {
        auto* child = area.GetChild(i);
        auto* rect = child ? child->GetComponent<RectTransform>() : nullptr;
        if (!rect || !child->ActiveSelf() || child->IsDestroying()) continue;
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -top});
        // Three toasts 170 high with spacing 16 sit at 0, -186 and -372.
        top += rect->Size().y + spacing;
    }
}
