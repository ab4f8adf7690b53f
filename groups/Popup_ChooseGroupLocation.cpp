#include "groups/Popup_ChooseGroupLocation.h"

void Popup_ChooseGroupLocation::Setup(std::function<void(GroupLocationEnum)>) {}
void Popup_ChooseGroupLocation::SelectLocation(GroupLocationEnum) {}
void Popup_ChooseGroupLocation::Close() { Popup::Close(); }
void Popup_ChooseGroupLocation::BuildTemplate(GameObject&) {}
void Popup_ChooseGroupLocation::OnCreated() {}
