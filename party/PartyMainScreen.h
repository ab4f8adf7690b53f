#pragma once
// The way out of the lobby: the main screen in place of the top screen, set up and awaited.
#include "engine/Task.h"

[[nodiscard]] Task<void> OpenMainScreenSetUp();
