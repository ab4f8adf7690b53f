#include "social/Popup_InspectProfile.h"

Task<void> Popup_InspectProfile::SetupGroup() { co_return; }
void Popup_InspectProfile::OnPromoteAction() {}
void Popup_InspectProfile::OnDemoteAction() {}
void Popup_InspectProfile::OnKickAction() {}
