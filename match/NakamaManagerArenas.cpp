// NakamaManager's arena section: the arena list fetched once per login and kept by name.
#include "match/ArenaDatas.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"

Task<std::string> NakamaManager::GetArenaTypeListJson() {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    // The local copy keeps the socket alive until the reply, even if the manager drops its own.
    std::shared_ptr<NakamaSocket> calling = socket;
    auto reply = co_await calling->Rpc("arena_data_config_get");
    co_return std::move(reply).ValueOrThrow().payload;
}

std::map<std::string, ArenaItem> NakamaManager::ProcessArenaJson(const std::string& jsonConfig) {
    // The leading colons pick the free function; without them the method would call itself.
    return ::ProcessArenaJson(jsonConfig);
}

Task<void> NakamaManager::GetArenaTypeItems() {
    // A failed request or parse throws before the assignment, so the previous list stays.
    std::weak_ptr<int> alive = matchLife;
    std::string text = co_await GetArenaTypeListJson();
    auto arenas = ProcessArenaJson(text);
    if (!alive.expired()) arenaItemDictionary = std::move(arenas);
}
