// Placeholders of the sections later subsystems own: the connection calls them, and each
// subsystem's own file replaces its definitions here when it lands.
#include "server/NakamaManager.h"

// Friends, chat and notifications (social/): the socket's notification, channel and status events.
void NakamaManager::InitializeNotificationEvents() {}
void NakamaManager::InitializeChatChannelEvents() {}
void NakamaManager::InitializeStatusEvents() {}
