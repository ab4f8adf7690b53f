#pragma once
// The tournament's tutorial over the current dialogs, after the button's sound.
void OpenCashRewardTutorial();
