/*
 * Chooses the own player's profile for offline games. A missing coordinator, server or cached
 * profile, or a client that is not online, leads to the placeholder.
 */
#include "board/SelfNakamaUserData.h"

#include "framework/core/ClientCoordinator.h"
#include "framework/core/IGameServer.h"

NakamaUserData GetSelfNakamaUserDataOffline() {
    auto* coordinator = ClientCoordinator::Instance();
    if (coordinator && coordinator->ClientState() == PemtarClientState::Online) {
        if (auto server = IGameServer::Find()) {
            if (auto self = server->SelfUserData()) return *self;
        }
    }
    NakamaUserData placeholder("", "offline", "کاربر آفلاین", "", 0);
    placeholder.SetCosmetics("", "", "", "", "", "");
    return placeholder;
}
