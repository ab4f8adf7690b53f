/*
 * Shows the update notice in its forced or soft form and handles the tap on its update button. The
 * type stored by Setup decides which text is seen, whether the close button is there and whether
 * the tap closes the notice.
 */
#include "framework/dialogs/Popup_UpdateNotice.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "framework/audio/DialogSound.h"
#include "framework/platform/PlatformServices.h"
#include "framework/platform/StorePages.h"

void Popup_UpdateNotice::Setup(UpdateNoticeType type, std::function<void()> updateAction) {
    // Checked before anything is stored or shown, so a refused type leaves the earlier state
    // whole.
    if (type != UpdateNoticeType::Force && type != UpdateNoticeType::Soft) {
        throw std::invalid_argument("Popup_UpdateNotice.Setup: no notice type");
    }
    updateNoticeType = type;
    updateClickedAction = std::move(updateAction);
    const bool force = type == UpdateNoticeType::Force;
    if (auto* go = forceTextGO.Get()) go->SetActive(force);
    if (auto* go = softTextGO.Get()) go->SetActive(!force);
    if (auto* go = closeBtnGO.Get()) go->SetActive(!force);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_UpdateNotice::UpdateButton() {
    PlayDialogSound("BUTTON");
    // The type is copied along with the action; after Close no member is read any more.
    const auto type = updateNoticeType;
    // Copied first: a soft notice is released by its close.
    auto action = updateClickedAction;
    if (type == UpdateNoticeType::Soft) Close();
    if (action) action();
    const auto page = StorePages::WebPage(StorePages::BuildMarket());
    // Without a web page for the build's market, or without the platform service, nothing is
    // opened; the action has run by then.
    if (auto& apps = PlatformServices::Shared().externalApps; page && apps) apps->OpenURL(*page);
}

void Popup_UpdateNotice::Close() {
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
