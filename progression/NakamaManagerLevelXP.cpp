// NakamaManager's level table: where each level begins, read once per login for the XP bars.
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaSocket.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"

namespace {

using json = nlohmann::json;

// The member as an integer, `fallback` when the entry lacks it; anything but an integer throws.
int64_t IntegerOr(const json& entry, const char* key, int64_t fallback) {
    // Absence alone gives the fallback. A member that is present as null, or written as 10.0, is
    // not an integer and throws.
    const auto found = entry.find(key);
    if (found == entry.end()) return fallback;
    if (!found->is_number_integer()) throw std::runtime_error(std::string("level table: \"") + key + "\" is no integer");
    // The JSON library keeps large positive integers as unsigned; one above the int64_t maximum
    // would turn negative in the conversion below.
    if (found->is_number_unsigned() && found->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
        throw std::runtime_error(std::string("level table: \"") + key + "\" is out of range");
    }
    return found->get<int64_t>();
}

}  // namespace

Task<std::string> NakamaManager::GetLevelXPListJson() {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    // The local copy keeps the socket alive through the wait even if the manager replaces or drops
    // its own.
    std::shared_ptr<NakamaSocket> calling = socket;
    auto sending = calling->Rpc(BackendRPCId::RPCIdLevelXPItems);
    auto reply = co_await std::move(sending);
    co_return std::move(reply).ValueOrThrow().payload;
}

// Maps each level to the XP where it begins and the XP where the next entry begins. Levels 1, 2
// and 3 at 0, 100 and 250 XP give 1: (0, 100), 2: (100, 250) and 3: (250, 250).
std::map<int32_t, std::pair<int64_t, int64_t>> NakamaManager::ProcessLevelXPJson(const json& levels) {
    if (!levels.is_array()) throw std::runtime_error("level table: \"levels\" is no array");
    std::map<int32_t, std::pair<int64_t, int64_t>> table;
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& entry = levels[i];
        if (!entry.is_object()) throw std::runtime_error("level table: entry " + std::to_string(i) + " is no object");
        const int64_t level = IntegerOr(entry, "level", 1);
        if (level < std::numeric_limits<int32_t>::min() || level > std::numeric_limits<int32_t>::max()) {
            throw std::runtime_error("level table: level " + std::to_string(level) + " is out of range");
        }
        const int64_t xp = IntegerOr(entry, "xp", 0);
        int64_t next = xp;
        // The neighbour is the next entry in the array, not the next level number, so the result
        // depends on the server's order. The last entry, or one followed by an entry without xp,
        // ends where it begins.
        if (i + 1 < levels.size() && levels[i + 1].is_object() && levels[i + 1].contains("xp")) {
            next = IntegerOr(levels[i + 1], "xp", xp);
        }
        // An entry without a level counts as level 1, so two such entries also clash here.
        if (!table.emplace(static_cast<int32_t>(level), std::pair{xp, next}).second) {
            throw std::runtime_error("level table: level " + std::to_string(level) + " is listed twice");
        }
    }
    return table;
}

Task<void> NakamaManager::GetLevelXP() {
    std::weak_ptr<NakamaManager> self = weak_from_this();
    auto reading = GetLevelXPListJson();
    const std::string text = co_await std::move(reading);
    // Parsed without exceptions: malformed text comes back discarded and is reported by the same
    // error as a reply that is no object.
    const json reply = json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) throw std::runtime_error("level table: the reply is no JSON object");
    const auto levels = reply.find("levels");
    if (levels == reply.end()) throw std::runtime_error("level table: the reply has no \"levels\"");
    // Built whole before it replaces the old table: a refused entry keeps the previous one.
    auto table = ProcessLevelXPJson(*levels);
    if (auto alive = self.lock()) alive->levelXPDictionary = std::move(table);
}
