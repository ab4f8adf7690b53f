#pragma once
// The value most action calls give their callers: (success flag, status code, message). Code 200
// stands for success; 404 is the code when the reply names none.
//
// Read from the reply object: "status" true gives (true, 200, success message); otherwise
// (false, "code" or 404, failure message). Each message is either always empty or the reply's
// "message" (a text as it is, an object or array as its JSON text) with a default of its own,
// which differs by operation (StatusMessages). A "status" that is no boolean, a "code" that is
// no integer or a payload that is not a JSON object is an error (kind Decode, logged).
#include <string>
#include <string_view>

#include "sdk/nakama/NakamaResult.h"

struct StatusTriple {
    bool success = false;
    int code = 404;
    std::string message;

    friend bool operator==(const StatusTriple&, const StatusTriple&) = default;
};

// How one side of the triple gets its message.
struct StatusMessage {
    bool fromReply = true;  // false: always the empty text
    std::string fallback;   // when the reply has no "message"

    [[nodiscard]] static StatusMessage Empty() { return {false, {}}; }
    [[nodiscard]] static StatusMessage ReplyOr(std::string fallback) { return {true, std::move(fallback)}; }
};

struct StatusMessages {
    StatusMessage success;
    StatusMessage failure;

    // Buying, purchases, ad rewards, display-name change, referral code and checks.
    [[nodiscard]] static StatusMessages Action() { return {StatusMessage::Empty(), StatusMessage::ReplyOr("error")}; }
    // The free daily coins.
    [[nodiscard]] static StatusMessages DailyCoinClaim() {
        return {StatusMessage::ReplyOr("error"), StatusMessage::ReplyOr("error")};
    }
    // The tutorial-video reward.
    [[nodiscard]] static StatusMessages TutorialVideoClaim() {
        return {StatusMessage::ReplyOr("{}"), StatusMessage::ReplyOr("{}")};
    }
    // The daily login reward's three claims.
    [[nodiscard]] static StatusMessages DailyLoginRewardClaim() { return TutorialVideoClaim(); }
    // A claimable (referral, progression, general) reward.
    [[nodiscard]] static StatusMessages ClaimableRewardClaim() {
        return {StatusMessage::ReplyOr("{}"), StatusMessage::ReplyOr("error")};
    }
    // A progression reward and the voice-chat switch.
    [[nodiscard]] static StatusMessages ProgressionClaim() { return {StatusMessage::Empty(), StatusMessage::ReplyOr("")}; }
};

// `context` names the operation in the log line of a malformed reply.
[[nodiscard]] NakamaResult<StatusTriple> ReadStatusTriple(std::string_view payload, const StatusMessages& messages,
                                                          std::string_view context);
