/*
 * Keeps one process-wide finder; Find asks it on every call and returns null while it is empty.
 */
#include "framework/core/IGameServer.h"

namespace {
IGameServer::Finder& InstalledFinder() {
    static IGameServer::Finder finder;
    return finder;
}
}  // namespace

std::shared_ptr<IGameServer> IGameServer::Find() {
    const auto& finder = InstalledFinder();
    return finder ? finder() : nullptr;
}

void IGameServer::InstallFinder(Finder finder) { InstalledFinder() = std::move(finder); }
