#include "framework/Panel_Main.h"

Task<void> Panel_Main::Setup() {
    ++setupCount;
    return CompletedTask();
}
