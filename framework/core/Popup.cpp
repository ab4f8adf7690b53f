/*
 * Gives dialogs their shared behaviour. Closing hands the dialog itself to the coordinator, and
 * the drawing order follows from the Index the dialog has when InitCanvas runs. The template's
 * parts are held weakly, so each method that uses one looks it up first and skips that work when
 * it is gone.
 */
#include "framework/core/Popup.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/ui/DialogCard.h"
#include "framework/ui/EditorFields.h"

namespace {

// Both parameters are taken by value, so the coroutine keeps its own copies across the delay. The
// reference is tested after the wait, when the dialog may be gone.
Task<void> CloseLater(WeakRef<Popup> popup, double seconds) {
    co_await Delay(seconds);
    if (popup) popup->Close();
}

}  // namespace

void Popup::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(GetGameObject().Name(), {{"animator", animator.Get() != nullptr},
                                               {"canvas", canvas.Get() != nullptr},
                                               {"loadingAnimation", loadingAnimation.Get() != nullptr},
                                               {"titleText", titleText.Get() != nullptr}});
#endif
}

void Popup::Close() {
    if (auto* coordinator = ClientCoordinator::Instance()) {
        coordinator->Back(this);
    } else {
        GlobalLogger::LogWarning("Popup.Close without a ClientCoordinator");
    }
}

void Popup::InitCanvas(std::string_view sortingLayerName) {
    SortingLayerName = std::string(sortingLayerName);
    if (auto* c = canvas.Get()) {
        c->overrideSorting = true;
        c->sortingLayerName = SortingLayerName;
        // Index 2 gives order 8. A later change of Index has no effect on the canvas until
        // InitCanvas runs again.
        c->sortingOrder = Index + SortingOrderBase;
    }
}

void Popup::CanvasForceUpdate() { Canvas::ForceUpdateCanvases(); }

void Popup::PlayPopupAnimation() {
    if (auto* a = animator.Get()) a->Play("PopUp");
}

void Popup::SetTitle(std::string_view title) {
    auto* t = titleText.Get();
    if (!t) return;
    // The kit's dialog card fits the title to its ribbon.
    if (auto* card = t->GetGameObject().GetComponentInParent<DialogCard>()) {
        card->SetTitle(std::string(title));
    } else {
        t->text = std::string(title);
    }
}

void Popup::ScheduleClose(double seconds) {
    // Owned by the dialog: released first, it never closes (and never touches the list) later.
    FireAndForget(StartTask([self = WeakRef(this), seconds] { return CloseLater(self, seconds); }));
}
