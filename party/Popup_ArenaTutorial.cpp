/*
 * Runs a paged dialog on top of a HorizontalPageScroller: the buttons ask the scroller to turn,
 * and a page change comes back through onPageChanged, is reported and redraws the dots and
 * buttons. The scroller must be set before Setup, which hooks the listener to it. Closing is
 * guarded by a flag, so the close action and its report happen once.
 */
#include "party/Popup_ArenaTutorial.h"

#include <utility>

#include "engine/GameObject.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "party/HorizontalPageScroller.h"
#include "party/ShowParts.h"
#include "server/NakamaManager.h"

Popup_ArenaTutorial::Popup_ArenaTutorial()
    : nakamaManager(ServiceLocator::TryFind<NakamaManager>()), biManager(ServiceLocator::TryFind<BIManager>()) {}

void Popup_ArenaTutorial::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"scroll", scroll.Get() != nullptr},
                                     {"nextButton", nextButton.Get() != nullptr},
                                     {"previousButton", previousButton.Get() != nullptr}});
#endif
}

// Read anew at each report; "0" stands for a missing manager or profile.
std::string Popup_ArenaTutorial::Level() const {
    return std::to_string(nakamaManager && nakamaManager->selfNakamaUserData ? nakamaManager->selfNakamaUserData->Level : 0);
}

void Popup_ArenaTutorial::Setup(std::function<void()> onClose) {
    onCloseAction = std::move(onClose);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (biManager) biManager->GameAnalyticsDesign("ArenaTutorial", "Open", Level());
    auto self = WeakRef(this);
    if (auto* pages = scroll.Get()) {
        // A second Setup would otherwise add a second listener and report each page twice.
        pages->onPageChanged.RemoveAllListeners();
        pages->onPageChanged.AddListener([self](int32_t index) { if (self) self->OnPageChanged(index); });
        // Draws the current page directly and not through OnPageChanged, so opening is not
        // reported as a page change.
        ShowPage(pages->SelectedPage());
    }
}

void Popup_ArenaTutorial::OnButtonClick() { PlayDialogSound("BUTTON"); }

void Popup_ArenaTutorial::OnPageChanged(int32_t index) {
    GlobalLogger::Log("OnPageChanged " + std::to_string(index));
    if (biManager) biManager->GameAnalyticsDesign("ArenaTutorial", "Page", std::to_string(index), Level());
    ShowPage(index);
}

void Popup_ArenaTutorial::ShowPage(int32_t index) {
    // With four pages last is 3, so page 2 still offers the next page and page 3 the way out.
    // Without a scroller last is 0 and page 0 counts as the last.
    const int32_t last = scroll ? scroll->pageCount - 1 : 0;
    for (size_t i = 0; i < pageDots.size(); ++i) {
        if (auto* dot = pageDots[i].Get()) dot->SetActive(static_cast<int32_t>(i) == index);
    }
    if (auto* next = nextButton.Get()) next->SetLabel(index >= last ? "فهمیدم" : "بعدی");
    if (auto* previous = previousButton.Get()) previous->SetInteractable(index > 0);
}

void Popup_ArenaTutorial::OnNextButton() {
    auto* pages = scroll.Get();
    // A missing scroller is handled like the last page, so the button can still close the dialog.
    if (!pages || pages->SelectedPage() >= pages->pageCount - 1) {
        Close();  // the last page's button is the way out, with the closing's own sound
        return;
    }
    OnButtonClick();
    pages->NextPage();
}

void Popup_ArenaTutorial::OnPreviousButton() {
    OnButtonClick();
    if (auto* pages = scroll.Get()) pages->PreviousPage();
}

void Popup_ArenaTutorial::Close() {
    if (IsCloseCalled) return;
    // Set before the close action runs, so an action that calls Close again returns at the guard.
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    if (onCloseAction) onCloseAction();
    if (biManager) biManager->GameAnalyticsDesign("ArenaTutorial", "Close", Level());
    Popup::Close();
}
