/*
 * Sends a report on one player as an analytics event and then closes the dialog after a short
 * delay. Setup has to name the player first; without one the tap only logs a warning, yet the
 * dialog still closes.
 */
#include "social/Popup_Report.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "server/NakamaManager.h"

void Popup_Report::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"loadingHandle", loadingHandle.Get() != nullptr}});
#endif
}

void Popup_Report::Setup(const std::string& userId) {
    userID = userId;
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

// Shifts the kept characters forward and cuts off the leftover tail, so "a:b:c" becomes "abc" and
// a text of colons alone becomes empty.
std::string Popup_Report::ReportPart(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
    return text;
}

void Popup_Report::SendButtonClicked() {
    PlayDialogSound("BUTTON");
    // Never reset, so one dialog sends at most one report.
    if (sent) return;
    sent = true;
    if (auto* handle = loadingHandle.Get()) handle->SetActive(true);
    const std::string reported = ReportPart(userID);
    // The second test also catches an id that is empty once its colons are out, such as ":".
    if (userID == kNoPlayer || reported.empty()) {
        // Opened without a player: there is nobody to report.
        GlobalLogger::LogWarning("Popup_Report: no player to report; nothing sent");
    } else {
        auto nakama = ServiceLocator::TryFind<NakamaManager>();
        // Stays empty when there is no manager or no group.
        const std::string groupName = nakama && nakama->group ? ReportPart(nakama->group->name) : std::string();
        if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->GameAnalyticsDesign("Report", reported, groupName, "", "");
    }
    ScheduleClose(kCloseDelaySeconds);
}

void Popup_Report::Close() {
    // Also guards the delayed close: a dialog the player closed already closes nothing else.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
