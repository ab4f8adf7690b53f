#pragma once
// The operation codes of match messages. A message's code travels as a signed 64-bit number;
// 1xx are sent by the server's match handler, 5xx and 1001 by a client, 7xx by a client and
// relayed by the server to the match.
#include <cstdint>
#include <optional>
#include <string>

enum class MatchOpCodes : int64_t {
    OpCode_Server_Unspecified = 100,
    OpCode_Server_Rejoin = 101,
    OpCode_Server_Update = 102,
    OpCode_Server_Opponent_Left = 103,
    OpCode_Server_Opponents_Disconnected = 104,
    OpCode_Server_WaitGameGetReady = 106,
    OpCode_Server_StartGame = 107,
    OpCode_Server_ChangeTurn = 108,
    OpCode_Server_WaitForSelect = 109,
    OpCode_Server_SelectLine = 110,
    OpCode_Server_CaptureBox = 111,
    OpCode_Server_FinishGame = 112,
    OpCode_Server_PrintBoard = 113,
    OpCode_Server_ScoreChanged = 114,
    OpCode_Server_MatchCancelled = 116,
    OpCode_Server_PurchaseHintResult = 117,
    OpCode_Server_LooserUser = 118,
    OpCode_Server_PurchasedHint = 119,
    OpCode_Server_PurchasedFold = 120,
    OpCode_Server_ScoreLimitNotReached = 121,
    OpCode_Server_JoinedPlayer = 122,
    OpCode_Client_WaitForSelectFinished = 500,
    OpCode_Client_LeftMatch = 501,
    OpCode_Client_Broadcast = 504,
    OpCode_Client_PrintBoard = 505,
    OpCode_Client_PurchaseHint = 507,
    OpCode_Client_CalculatedHint = 508,
    OpCode_Client_FoldTurn = 509,
    OpCode_Client_Test = 1001,
    OpCode_Relay_Start_Speak = 700,
    OpCode_Relay_Finish_Speak = 701,
    OpCode_Relay_Sticker = 702,
    OpCode_Relay_Chat = 703,
};

// The member for a received number; none for a number no member has (105, 115, 9999, ...).
[[nodiscard]] std::optional<MatchOpCodes> FindMatchOpCode(int64_t value);
// The member for a received number, an unknown number read as OpCode_Server_Unspecified.
[[nodiscard]] MatchOpCodes ToMatchOpCode(int64_t value);
[[nodiscard]] std::string MemberName(MatchOpCodes value);
[[nodiscard]] constexpr int64_t ToNumber(MatchOpCodes value) { return static_cast<int64_t>(value); }
