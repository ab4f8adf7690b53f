#pragma once
// One frame of the real-time socket: an optional `cid` and at most one message field, whose
// name is the message kind ("match_data", "rpc", ...). Replies repeat the cid of their request;
// events carry none. An envelope with only a cid is the empty reply many requests get.
#include <optional>
#include <string>
#include <string_view>

#include "sdk/nakama/NakamaJson.h"
#include "sdk/nakama/NakamaResult.h"

struct RealtimeEnvelope {
    std::optional<std::string> cid;
    std::string kind;        // empty for an envelope with no message
    NakamaJson::Json body;   // the message object; an empty object when there is none

    [[nodiscard]] bool IsEmpty() const { return kind.empty(); }
};

// Reads one incoming frame. A frame that is not a JSON object, whose cid is not a string, that
// holds more than one message, or whose message is not an object gives an error of kind Decode.
[[nodiscard]] NakamaResult<RealtimeEnvelope> DecodeEnvelope(std::string_view text);

// Writes one outgoing frame; `cid` empty for a message that gets no reply.
[[nodiscard]] std::string EncodeEnvelope(std::string_view cid, std::string_view kind, NakamaJson::Json body);
