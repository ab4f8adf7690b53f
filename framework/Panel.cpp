/*
 * Closes a screen through the coordinator's Back; escape does so only while enabled and bypasses
 * any derived Close.
 */
#include "framework/Panel.h"

#include "framework/ClientCoordinator.h"
#include "framework/GlobalLogger.h"

void Panel::Close() {
    if (auto* coordinator = ClientCoordinator::Instance()) {
        coordinator->Back(nullptr);
    } else {
        GlobalLogger::LogWarning("Panel.Close without a ClientCoordinator");
    }
}

void Panel::OnEscapeButton() {
    if (IsEscapeButtonEnabled) Panel::Close();
}
