/*
 * Turns socket text into an envelope and back. Decoding walks the top-level keys once: `cid` is
 * set aside, and the first other key with a non-null value becomes the kind, its value moved into
 * the body. Errors return early, so a caller never gets a half-filled envelope.
 */
#include "sdk/nakama/RealtimeEnvelope.h"

NakamaResult<RealtimeEnvelope> DecodeEnvelope(std::string_view text) {
    auto parsed = NakamaJson::Parse(text);
    if (!parsed) return NakamaError::Decode("a socket message is not JSON");
    if (!parsed->is_object()) return NakamaError::Decode("a socket message is not a JSON object");

    RealtimeEnvelope envelope;
    for (auto& [key, value] : parsed->items()) {
        if (key == "cid") {
            if (value.is_null()) continue;
            if (!value.is_string()) return NakamaError::Decode("a socket message's cid is not a string");
            envelope.cid = value.get<std::string>();
            continue;
        }
        // A null field is an unset one, as everywhere else in the server's JSON.
        if (value.is_null()) continue;
        // An earlier key already claimed the message: {"cid":"1","rpc":{},"status":null} passes
        // because the null was skipped above, while {"rpc":{},"status":{}} stops here.
        if (!envelope.kind.empty()) {
            return NakamaError::Decode("a socket message holds both '" + envelope.kind + "' and '" + key + "'");
        }
        if (!value.is_object()) return NakamaError::Decode("socket message '" + key + "' is not an object");
        envelope.kind = key;
        envelope.body = std::move(value);
    }
    if (envelope.kind.empty()) envelope.body = NakamaJson::Json::object();
    return envelope;
}

std::string EncodeEnvelope(std::string_view cid, std::string_view kind, NakamaJson::Json body) {
    NakamaJson::Json envelope = NakamaJson::Json::object();
    if (!cid.empty()) envelope["cid"] = cid;
    // A null body goes out as {}, because DecodeEnvelope would skip a null field as unset: cid "7"
    // and kind "ping" give {"cid":"7","ping":{}}.
    envelope[std::string(kind)] = body.is_null() ? NakamaJson::Json::object() : std::move(body);
    // Text from the network or the player may hold broken UTF-8; replace rather than throw.
    return envelope.dump(-1, ' ', false, NakamaJson::Json::error_handler_t::replace);
}
