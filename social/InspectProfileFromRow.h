#pragma once
// A row's profile button in the inbox: the player's profile in place of the top dialog. The
// dialog it replaces (and the row with it) goes at once, so the opening is nobody's task.
#include <string>

void OpenProfileFromRow(std::string userId);
