#pragma once
// The dialogs through which a cosmetic that is not sold is earned: the progression path and the
// referral programme. They belong to later features, so they are opened by catalogue key, over
// an emptied dialog stack.
#include <string>

namespace CosmeticSourceDialogs {

inline constexpr const char* kProgression = "Popup_Progression";
inline constexpr const char* kReferral = "Popup_Referral";
// How long the progression path waits for the main screen to settle on its home tab.
inline constexpr double kProgressionDelaySeconds = 1.0;

// Whether the build holds the dialog under `key`: a way to it is offered only then.
[[nodiscard]] bool Available(const std::string& key);
// Closes every dialog and opens the referral dialog.
void OpenReferral();
// Closes every dialog, takes the main screen back to its home tab when it is on top, and opens
// the progression path a second later.
void OpenProgression();

}  // namespace CosmeticSourceDialogs
