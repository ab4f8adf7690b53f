#pragma once
// Opening the daily login dialogs over the current dialogs, for the notice's hand-over, the
// main screen and the free-rewards dialog.
#include <memory>

struct DailyLoginRewardRecords;

[[nodiscard]] bool DailyLoginRewardDialogIsUp();
[[nodiscard]] bool WelcomeBackDialogIsUp();
// The daily dialog set up with `records` (the facade's own object, or none before the first
// notice); forced, it offers the claim control and no close control.
void OpenDailyLoginRewardDialog(std::shared_ptr<DailyLoginRewardRecords> records, bool forceToClaim);
void OpenWelcomeBackDialog();
