#pragma once
// The game's own services behind the account dialogs, over the game-server facade. The e-mail
// and rename dialogs take theirs when no test installed any (Popup_EmailDialog.h,
// Popup_ChangeProfileName.h); the settings dialog sits below this folder, so the section's
// registration installs its configuration.
#include "framework/dialogs/Popup_Setting.h"

[[nodiscard]] Popup_Setting::Configuration SettingConfigurationOfTheGame();
