/*
 * Shows a message shaped by ToFixFarsi and schedules its own close; closing sets the closed flag
 * before the base close runs.
 */
#include "framework/dialogs/Popup_SmoothMessage.h"

#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensions.h"

void Popup_SmoothMessage::Setup(const std::string& message) {
    InitCanvas("Popup");
    if (auto* label = text.Get()) label->text = GameExtensions::ToFixFarsi(message, false, true);
    ScheduleClose(kLifetimeSeconds);
}

void Popup_SmoothMessage::Close() {
    IsCloseCalled = true;
    Popup::Close();
}
