/*
 * Translates between wire numbers, MatchOpCodes members and their names, all from one constant
 * table. A received number is searched for among the table's members, and the name lookup reads
 * the same rows, so a member exists for this code only if it has a row.
 */
#include "match/MatchOpCodes.h"

#include <array>
#include <string_view>
#include <utility>

#include "framework/extensions/EnumName.h"

namespace {

using M = MatchOpCodes;

// An enum member added without a row here would be treated as unknown and read as 100. Keep the
// array size equal to the number of rows: more rows than 33 do not compile, while fewer leave
// zero-filled entries at the end, and the number 0 would then be found as a member.
constexpr std::array<std::pair<M, std::string_view>, 33> kNames{{
    {M::OpCode_Server_Unspecified, "OpCode_Server_Unspecified"},
    {M::OpCode_Server_Rejoin, "OpCode_Server_Rejoin"},
    {M::OpCode_Server_Update, "OpCode_Server_Update"},
    {M::OpCode_Server_Opponent_Left, "OpCode_Server_Opponent_Left"},
    {M::OpCode_Server_Opponents_Disconnected, "OpCode_Server_Opponents_Disconnected"},
    {M::OpCode_Server_WaitGameGetReady, "OpCode_Server_WaitGameGetReady"},
    {M::OpCode_Server_StartGame, "OpCode_Server_StartGame"},
    {M::OpCode_Server_ChangeTurn, "OpCode_Server_ChangeTurn"},
    {M::OpCode_Server_WaitForSelect, "OpCode_Server_WaitForSelect"},
    {M::OpCode_Server_SelectLine, "OpCode_Server_SelectLine"},
    {M::OpCode_Server_CaptureBox, "OpCode_Server_CaptureBox"},
    {M::OpCode_Server_FinishGame, "OpCode_Server_FinishGame"},
    {M::OpCode_Server_PrintBoard, "OpCode_Server_PrintBoard"},
    {M::OpCode_Server_ScoreChanged, "OpCode_Server_ScoreChanged"},
    {M::OpCode_Server_MatchCancelled, "OpCode_Server_MatchCancelled"},
    {M::OpCode_Server_PurchaseHintResult, "OpCode_Server_PurchaseHintResult"},
    {M::OpCode_Server_LooserUser, "OpCode_Server_LooserUser"},
    {M::OpCode_Server_PurchasedHint, "OpCode_Server_PurchasedHint"},
    {M::OpCode_Server_PurchasedFold, "OpCode_Server_PurchasedFold"},
    {M::OpCode_Server_ScoreLimitNotReached, "OpCode_Server_ScoreLimitNotReached"},
    {M::OpCode_Server_JoinedPlayer, "OpCode_Server_JoinedPlayer"},
    {M::OpCode_Client_WaitForSelectFinished, "OpCode_Client_WaitForSelectFinished"},
    {M::OpCode_Client_LeftMatch, "OpCode_Client_LeftMatch"},
    {M::OpCode_Client_Broadcast, "OpCode_Client_Broadcast"},
    {M::OpCode_Client_PrintBoard, "OpCode_Client_PrintBoard"},
    {M::OpCode_Client_PurchaseHint, "OpCode_Client_PurchaseHint"},
    {M::OpCode_Client_CalculatedHint, "OpCode_Client_CalculatedHint"},
    {M::OpCode_Client_FoldTurn, "OpCode_Client_FoldTurn"},
    {M::OpCode_Client_Test, "OpCode_Client_Test"},
    {M::OpCode_Relay_Start_Speak, "OpCode_Relay_Start_Speak"},
    {M::OpCode_Relay_Finish_Speak, "OpCode_Relay_Finish_Speak"},
    {M::OpCode_Relay_Sticker, "OpCode_Relay_Sticker"},
    {M::OpCode_Relay_Chat, "OpCode_Relay_Chat"},
}};

}  // namespace

// Searches instead of casting, because a cast to the enum would accept any 64-bit number. 107
// gives OpCode_Server_StartGame; 105 matches no row and gives nullopt.
std::optional<MatchOpCodes> FindMatchOpCode(int64_t value) {
    for (const auto& [member, name] : kNames) {
        if (ToNumber(member) == value) return member;
    }
    return std::nullopt;
}

// 115 and a real 100 give the same result, so a caller that must tell them apart needs
// FindMatchOpCode or the raw number.
MatchOpCodes ToMatchOpCode(int64_t value) {
    return FindMatchOpCode(value).value_or(MatchOpCodes::OpCode_Server_Unspecified);
}

std::string MemberName(MatchOpCodes value) { return detail::MemberNameFrom(value, kNames); }
