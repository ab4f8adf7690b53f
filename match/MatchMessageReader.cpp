/*
 * Turns one received op code and body into a ReceivedMatchMessage. The code is looked up first,
 * and the member found picks the handling and, further on, the record type. Size is checked before
 * the body is copied or parsed; then client codes and the two text-only messages return early, and
 * the rest go to the codec inside a try block. A refusal comes back as a value, not an exception,
 * so callers must look at `handling` before using `record`.
 */
#include "match/MatchMessageReader.h"

#include "framework/core/GlobalLogger.h"
#include "match/MatchMessageCodec.h"

namespace {

using M = MatchOpCodes;
using H = ReceivedMatchHandling;
namespace Codec = MatchMessageCodec;

// Each decoder's result converts into the variant, so a type returned here must be one of
// MatchMessageRecord's alternatives. Only the finish uses `players`. Codec errors pass through to
// ReadMatchMessage, which turns them into a refusal.
MatchMessageRecord ReadRecordOf(MatchOpCodes code, std::string_view body, const SeatMap<std::string>& players) {
    switch (code) {
        case M::OpCode_Server_Rejoin: return Codec::DecodeRejoin(body);
        case M::OpCode_Server_StartGame: return Codec::DecodeStartGame(body);
        case M::OpCode_Server_FinishGame: return Codec::DecodeFinishGame(body, players);
        case M::OpCode_Server_MatchCancelled: return Codec::DecodeMatchCancelled(body);
        case M::OpCode_Server_Update: return Codec::Decode<UpdateMessage>(body);
        case M::OpCode_Server_Opponent_Left: return Codec::Decode<OpponentLeftMessage>(body);
        case M::OpCode_Server_WaitGameGetReady: return Codec::Decode<WaitGameGetReadyMessage>(body);
        case M::OpCode_Server_ChangeTurn: return Codec::Decode<ChangeTurnMessage>(body);
        case M::OpCode_Server_WaitForSelect: return Codec::Decode<WaitForSelectMessage>(body);
        case M::OpCode_Server_SelectLine: return Codec::Decode<SelectLineMessage>(body);
        case M::OpCode_Server_CaptureBox: return Codec::Decode<CaptureBoxMessage>(body);
        case M::OpCode_Server_PrintBoard: return Codec::Decode<PrintBoardMessage>(body);
        case M::OpCode_Server_ScoreChanged: return Codec::Decode<ScoresMessage>(body);
        case M::OpCode_Server_PurchaseHintResult: return Codec::Decode<PurchaseHintResultMessage>(body);
        case M::OpCode_Server_LooserUser: return Codec::Decode<LooserMessage>(body);
        case M::OpCode_Server_PurchasedHint: return Codec::Decode<PurchasedHintMessage>(body);
        case M::OpCode_Server_PurchasedFold: return Codec::Decode<PurchasedFoldMessage>(body);
        case M::OpCode_Server_ScoreLimitNotReached: return Codec::Decode<ScoreLimitNotReachedMessage>(body);
        case M::OpCode_Server_JoinedPlayer: return Codec::Decode<JoinedPlayerMessage>(body);
        case M::OpCode_Relay_Start_Speak: return Codec::Decode<VoiceChatMessage>(body);
        case M::OpCode_Relay_Sticker: return Codec::Decode<StickerMessage>(body);
        case M::OpCode_Relay_Chat: return Codec::Decode<ChatMessage>(body);
        // Takes 100 itself and every unknown number, since ToMatchOpCode has already turned 9999,
        // say, into 100.
        default: return Codec::Decode<UnspecifiedMessage>(body);
    }
}

H HandlingOf(MatchOpCodes code) {
    switch (code) {
        case M::OpCode_Client_WaitForSelectFinished:
        case M::OpCode_Client_LeftMatch:
        case M::OpCode_Client_Broadcast:
        case M::OpCode_Client_PrintBoard: return H::Ignored;
        case M::OpCode_Client_PurchaseHint:
        case M::OpCode_Client_CalculatedHint:
        case M::OpCode_Client_FoldTurn: return H::NotHandled;
        case M::OpCode_Client_Test: return H::Test;
        case M::OpCode_Relay_Start_Speak:
        case M::OpCode_Relay_Finish_Speak:
        case M::OpCode_Relay_Sticker:
        case M::OpCode_Relay_Chat: return H::Relayed;
        // Server codes land here, as do unknown numbers read as 100. A new client code needs its
        // own case above, or its body would be decoded as a record.
        default: return H::Record;
    }
}

// Shows both forms because all unknown numbers share one member: 9999 is labelled as
// OpCode_Server_Unspecified with 9999 in brackets.
std::string Label(const ReceivedMatchMessage& message) {
    return MemberName(message.opCode) + " (" + std::to_string(message.wireOpCode) + ")";
}

}  // namespace

ReceivedMatchMessage ReadMatchMessage(int64_t opCode, std::string_view body, const SeatMap<std::string>& players) {
    ReceivedMatchMessage message;
    message.wireOpCode = opCode;
    message.opCode = ToMatchOpCode(opCode);
    message.handling = HandlingOf(message.opCode);
    // Applies to every code, the ignored ones too. 262144 bytes still pass and 262145 are refused;
    // `text` then stays empty, as the copy comes later.
    if (body.size() > kMaxMatchMessageBytes) {
        message.handling = H::Refused;
        message.why = "a body of " + std::to_string(body.size()) + " bytes is over the limit of " +
                      std::to_string(kMaxMatchMessageBytes);
        GlobalLogger::LogWarning("Refused match message " + Label(message) + ": " + message.why);
        return message;
    }
    message.text = std::string(body);
    switch (message.handling) {
        case H::Ignored: return message;
        case H::NotHandled:
            GlobalLogger::LogWarning("NOT HANDLED " + MemberName(message.opCode) + ", message: " + message.text);
            return message;
        case H::Test:
            GlobalLogger::Log("Received OpCode_Client_Test matchOpCode: " + MemberName(message.opCode) +
                              ", message: " + message.text);
            return message;
        default: break;
    }
    // 104 is a notice for the log; 701 names its sender in plain text.
    if (message.opCode == M::OpCode_Server_Opponents_Disconnected || message.opCode == M::OpCode_Relay_Finish_Speak) {
        // Handling stays Record for 104 and Relayed for 701 while `record` stays monostate, so
        // As() gives null and the content is in `text`.
        return message;
    }
    try {
        // A throw leaves the assignment undone: a message refused here keeps its `text` but has no
        // record.
        message.record = ReadRecordOf(message.opCode, body, players);
    } catch (const MatchMessageError& error) {
        // Only MatchMessageError becomes a refusal; any other exception type goes on to the
        // caller.
        message.handling = H::Refused;
        message.why = error.what();
        GlobalLogger::LogWarning("Refused match message " + Label(message) + ": " + message.why);
    }
    return message;
}
