#pragma once
// The server's arena list: {"arenas": {name: arena}}, and its reading with the errors the
// callers of the arena fetch see.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "match/ArenaItem.h"

// Why the arena list could not be read. The error that caused it is nested inside
// (std::rethrow_if_nested reaches it).
class ArenaDataError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ArenaDatas {
    std::map<std::string, ArenaItem> Arenas;
};

// One arena from its JSON object; a missing or null key keeps its default. A value of the wrong
// type throws nlohmann's type_error.
[[nodiscard]] ArenaItem ArenaItemFromJson(const nlohmann::json& object);
[[nodiscard]] nlohmann::ordered_json ArenaItemToJson(const ArenaItem& arena);

// The "arenas" map of the list's text. Every failure is an ArenaDataError:
//   text that is not JSON of the list's shape: "Error deserializing JSON: " and the reader's message;
//   null, or no "arenas": "Unexpected error processing arena data: Failed to deserialize arena
//   data or arenas dictionary is null";
//   anything else: "Unexpected error processing arena data: " and that error's message.
[[nodiscard]] std::map<std::string, ArenaItem> ProcessArenaJson(std::string_view jsonConfig);
