#include "server/NakamaManager.h"

NakamaManager::~NakamaManager() = default;

void NakamaManager::Shutdown() {
    IsConnected = false;
    // The last handle closes the socket at once and raises nothing; a send still under way
    // holds its own handle and finishes first.
    socket.reset();
}
