#include "server/NakamaManager.h"

NakamaManager::~NakamaManager() = default;
