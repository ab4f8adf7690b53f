/*
 * Builds each record's JSON on top of the base one, so the command name and number come first. The
 * ordered JSON type keeps keys in the order they are added.
 */
#include "board/CommandData.h"

nlohmann::ordered_json CommandData::ToJson() const {
    return nlohmann::ordered_json{{"commandName", commandName}, {"commandNumber", commandNumber}};
}

nlohmann::ordered_json SeatCommandData::ToJson() const {
    auto json = CommandData::ToJson();
    json["playerId"] = playerId;
    return json;
}

nlohmann::ordered_json SelectLineCommandData::ToJson() const {
    auto json = CommandData::ToJson();
    json["PlayerID"] = PlayerID;
    json["line"] = line;
    return json;
}

nlohmann::ordered_json CaptureBoxCommandData::ToJson() const {
    auto json = CommandData::ToJson();
    json["playerID"] = playerID;
    // Each box goes through BoxPosition's to_json.
    json["boxList"] = boxList;
    return json;
}
