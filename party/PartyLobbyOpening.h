#pragma once
// The party lobby after a successful join, as a member: it opens once the member table is whole
// (the join's reply comes before the party's own event has been read, and the members' profiles
// are fetched one by one), or after five seconds with what there is.
#include <memory>

#include "engine/Task.h"
#include "match/ArenaItem.h"

class NakamaManager;
class Panel_Party;

// The lobby, set up for `arena`; null when the facade or the coordinator went meanwhile.
[[nodiscard]] Task<Panel_Party*> OpenPartyLobbyAsMember(std::weak_ptr<NakamaManager> weak, ArenaItem arena);
