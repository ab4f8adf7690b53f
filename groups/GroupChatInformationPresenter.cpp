#include "groups/GroupChatInformationPresenter.h"

#include <string>

void GroupChatInformationPresenter::OnCreated() {}
void GroupChatInformationPresenter::Setup(GroupChatInformationData) {}
void GroupChatInformationPresenter::ClearData() {}
std::string GroupChatInformationPresenter::OnlineText(size_t) { return {}; }
void GroupChatInformationPresenter::Build(GameObject&) {}
