#include "groups/GroupChatSection.h"

#include "engine/GameObject.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

void GroupChatSection::OnCreated() {}
void GroupChatSection::OnDestroyed() {}
void GroupChatSection::Setup() {}
void GroupChatSection::ClearData() {}
void GroupChatSection::ReceivedMessage(const ChannelMessage&) {}
void GroupChatSection::BuildTemplate(GameObject& root) { root.AddComponent<GroupChatSection>(); }
