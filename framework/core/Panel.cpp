/*
 * Turns a screen's close request, from code or the escape button, into one step back on the
 * coordinator's stack.
 */
#include "framework/core/Panel.h"

#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"

void Panel::Close() {
    if (auto* coordinator = ClientCoordinator::Instance()) {
        coordinator->Back(nullptr);
    } else {
        GlobalLogger::LogWarning("Panel.Close without a ClientCoordinator");
    }
}

void Panel::OnEscapeButton() {
    if (IsEscapeButtonEnabled) Close();
}
