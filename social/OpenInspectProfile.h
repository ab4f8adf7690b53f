#pragma once
// A player's profile dialog in place of the dialog on top, set up with no close action.
#include <string>

#include "engine/Task.h"

[[nodiscard]] Task<void> OpenInspectProfile(std::string userId);
