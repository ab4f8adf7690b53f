#pragma once
// The progression section's steps of the login's bulk fetch: the level table, the chests'
// configuration, the server's check, the player's record and its waiting chest, each logged as
// the fetch reads it. The composition root installs them in place of the placeholders.
#include "server/NakamaManager.h"

void InstallProgressionFetchers(NakamaManager::FetchHooks& hooks);
