/*
 * Turns a player record into JSON and back, so it can be logged, stored or sent to another player.
 * Writing goes through one fixed list of keys, and reading takes the same keys one at a time. The
 * record handed in for reading also supplies the defaults: a missing key leaves its field as it
 * was, so reading over a filled record merges into it. A value that cannot be converted ends the
 * reading with an exception.
 */
#include "server/NakamaUserData.h"

#include <nlohmann/json.hpp>

#include "server/ServerJson.h"

using json = nlohmann::ordered_json;

namespace {

json TextJson(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

// Three outcomes: a missing key leaves the field alone, an explicit null clears it to none, and
// anything else is stored as ToText converts it. That is why null and missing are told apart here,
// unlike in ReadDate.
void ReadText(const json& in, const char* key, std::optional<std::string>& field) {
    auto it = in.find(key);
    if (it == in.end()) return;
    field = it->is_null() ? std::nullopt : std::optional<std::string>(ServerJson::ToText(*it, key));
}

// Missing and null both keep the current date, because a DateTime field has no empty state. The
// field is assigned only after the parse succeeds, so a bad date never overwrites it.
void ReadDate(const json& in, const char* key, DateTime& field) {
    auto it = in.find(key);
    if (it == in.end() || it->is_null()) return;
    if (!it->is_string()) throw ServerJsonError(std::string("\"") + key + "\" is not a date text");
    auto parsed = DateTime::ParseIso(it->get<std::string>());
    if (!parsed) throw ServerJsonError(std::string("\"") + key + "\" is not an ISO 8601 date");
    field = *parsed;
}

}  // namespace

// The conversion runs to_json below. dump throws on text that is not valid UTF-8.
std::string NakamaUserData::ToString() const {
    json out = *this;
    return out.dump();
}

void to_json(json& out, const NakamaUserData& d) {
    out = json{
        {"UserID", TextJson(d.UserID)},
        {"Username", TextJson(d.Username)},
        {"DisplayName", TextJson(d.DisplayName)},
        {"AvatarName", TextJson(d.AvatarName)},
        {"Frame", TextJson(d.Frame)},
        {"Banner", TextJson(d.Banner)},
        {"Logo", TextJson(d.Logo)},
        {"Badge", TextJson(d.Badge)},
        {"Line", TextJson(d.Line)},
        {"Board", TextJson(d.Board)},
        {"Level", d.Level},
        {"XP", d.XP},
        {"TotalEarnedCoins", d.TotalEarnedCoins},
        // Peers read the earned gems under this key; it is not a time.
        {"last_updated", d.TotalEarnedGems},
        {"TotalPlayedMatch", d.TotalPlayedMatch},
        {"TotalWinMatch", d.TotalWinMatch},
        {"TotalLostMatch", d.TotalLostMatch},
        {"CreatedDateTime", d.CreatedDateTime.ToIsoString()},
        {"LastOnlineDateTime", d.LastOnlineDateTime.ToIsoString()},
        {"IsVoiceChatEnabled", d.IsVoiceChatEnabled},
        {"InviterUserID", d.InviterUserID},
        {"UnbanDateTime", d.UnbanDateTime.ToIsoString()},
    };
}

void from_json(const json& in, NakamaUserData& d) {
    // Checked first because find on an array or a number simply finds nothing, and such input
    // would pass as a profile with no changes. The fields are then filled in order, so an
    // exception halfway leaves the earlier ones already replaced.
    if (!in.is_object()) throw ServerJsonError("a profile is not a JSON object");
    ReadText(in, "UserID", d.UserID);
    ReadText(in, "Username", d.Username);
    ReadText(in, "DisplayName", d.DisplayName);
    ReadText(in, "AvatarName", d.AvatarName);
    ReadText(in, "Frame", d.Frame);
    ReadText(in, "Banner", d.Banner);
    ReadText(in, "Logo", d.Logo);
    ReadText(in, "Badge", d.Badge);
    ReadText(in, "Line", d.Line);
    ReadText(in, "Board", d.Board);
    d.Level = ServerJson::ReadInt32(in, "Level", d.Level);
    d.XP = ServerJson::ReadInt32(in, "XP", d.XP);
    d.TotalEarnedCoins = ServerJson::ReadInt32(in, "TotalEarnedCoins", d.TotalEarnedCoins);
    d.TotalEarnedGems = ServerJson::ReadInt32(in, "last_updated", d.TotalEarnedGems);
    d.TotalPlayedMatch = ServerJson::ReadInt32(in, "TotalPlayedMatch", d.TotalPlayedMatch);
    d.TotalWinMatch = ServerJson::ReadInt32(in, "TotalWinMatch", d.TotalWinMatch);
    d.TotalLostMatch = ServerJson::ReadInt32(in, "TotalLostMatch", d.TotalLostMatch);
    ReadDate(in, "CreatedDateTime", d.CreatedDateTime);
    ReadDate(in, "LastOnlineDateTime", d.LastOnlineDateTime);
    d.IsVoiceChatEnabled = ServerJson::ReadBool(in, "IsVoiceChatEnabled", d.IsVoiceChatEnabled);
    d.InviterUserID = ServerJson::ReadString(in, "InviterUserID", d.InviterUserID);
    ReadDate(in, "UnbanDateTime", d.UnbanDateTime);
}
