#include "framework/Panel_Main.h"

#include "framework/GlobalLogger.h"

Task<void> Panel_Main::Setup() {
    ++setupCount;
    return CompletedTask();
}

Task<void> Panel_Main::SetupOffline() {
    GlobalLogger::Log("Panel Main SetupOffline called");
    ++setupCount;
    return CompletedTask();
}
