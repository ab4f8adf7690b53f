#pragma once
// A short timed note over the tournament's dialogs, for a claim the server refused.
#include <string>

void ShowCashRewardNote(const std::string& message);
