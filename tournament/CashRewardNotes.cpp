/*
 * Opens the message popup through the client coordinator and hands it the text for 2.5 seconds;
 * without a coordinator or a popup, nothing is shown.
 */
#include "tournament/CashRewardNotes.h"

#include "framework/core/ClientCoordinator.h"
#include "framework/dialogs/Popup_Message.h"

namespace {

constexpr float kNoteSeconds = 2.5f;

}  // namespace

void ShowCashRewardNote(const std::string& message) {
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* note = coordinator ? coordinator->OpenPopup<Popup_Message>(true) : nullptr) {
        note->Setup(kNoteSeconds, "", message);
    }
}
