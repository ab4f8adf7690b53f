/*
 * Turns the stream of server messages into one picture of the match, checking each message before
 * it is taken over. Apply picks a case by op code; the check helpers return an empty string for a
 * pass or the reason for a failure, and Refuse turns that reason into a warning, a count and a
 * false result. UseArena sets the seat count and the grid sizes that the other checks measure
 * against, so seats and lines fail until a get-ready or rejoin message has named an arena. The
 * endings share one field, which keeps the first of them.
 */
#include "match/OnlineMatchState.h"

#include "framework/core/GlobalLogger.h"
#include "match/MatchBoardShape.h"

namespace {

using M = MatchOpCodes;

// Takes only the keys of a seat map, so that CheckSeats can test maps of any value type.
template <typename T>
std::vector<PlayerID> SeatsOf(const SeatMap<T>& map) {
    std::vector<PlayerID> seats;
    for (const auto& [seat, value] : map) seats.push_back(seat);
    return seats;
}

}  // namespace

// Returns false so that a case can end with it directly. It restores nothing: call it before the
// first write, or put the old state back first as the rejoin case does.
bool OnlineMatchState::Refuse(const ReceivedMatchMessage& message, const std::string& why) {
    ++refused;
    GlobalLogger::LogWarning("Refused match message " + MemberName(message.opCode) + " (" +
                             std::to_string(message.wireOpCode) + "): " + why);
    return false;
}

// The first ending hands the screen over; a later one would end it a second time.
bool OnlineMatchState::RefuseSecondEnding(const ReceivedMatchMessage& message) {
    // Reads `ending` directly, so callers must have seen that it is set.
    return Refuse(message, "the match has ended already with " + MemberName(*ending));
}

// Empty means the seat is valid. In a match of two, seats 1 and 2 pass and 3 fails; 0 passes only
// with `noneAllowed`, and then even before an arena is known.
std::string OnlineMatchState::CheckSeat(PlayerID seat, bool noneAllowed) const {
    const int32_t number = ToNumber(seat);
    if (number == 0 && noneAllowed) return {};
    if (playerNumber == 0) return "no seats are known yet";
    if (number < 1 || number > playerNumber) {
        return "seat " + std::to_string(number) + " is not one of the " + std::to_string(playerNumber) + " seats";
    }
    return {};
}

// Stops at the first bad seat. An empty list passes, with or without an arena.
std::string OnlineMatchState::CheckSeats(const std::vector<PlayerID>& seats) const {
    for (PlayerID seat : seats) {
        if (auto why = CheckSeat(seat, false); !why.empty()) return why;
    }
    return {};
}

std::string OnlineMatchState::CheckLine(int32_t x, int32_t y, bool isHorizontal) const {
    if (!arena) return "the board is not known yet";
    if (!MatchBoardShape::LineInside(arena->boxCount, isHorizontal, x, y)) {
        return std::string(isHorizontal ? "horizontal" : "vertical") + " line (" + std::to_string(x) + ", " +
               std::to_string(y) + ") is off the board of " + std::to_string(arena->boxCount) + " boxes";
    }
    return {};
}

// The arena of the match, from the cache; its seats and board come with it.
std::string OnlineMatchState::UseArena(const std::string& name) {
    auto it = arenas->find(name);
    if (it == arenas->end()) return "arena '" + name + "' is not known";
    // Both limits are tested before anything is written, so a failed call leaves the old arena and
    // grids as they were. The lower bound also matters for the cast to size_t below, where a
    // negative count would become a huge size.
    if (it->second.boxCount < 1 || it->second.boxCount > 64 ||
        (it->second.playerCount != 2 && it->second.playerCount != 4)) {
        return "arena '" + name + "' has no board of a match";
    }
    // This is a copy, so a later change in the cache does not alter the board of the running
    // match.
    arena = it->second;
    playerNumber = arena->playerCount;
    const auto n = static_cast<size_t>(arena->boxCount);
    // Grids are indexed [x][y]. For 3 boxes a side, horizontal lines have x 0 to 2 and y 0 to 3,
    // vertical lines x 0 to 3 and y 0 to 2. Assigning also wipes the lines and boxes of an earlier
    // board.
    horizontal.assign(n, std::vector<LineData>(n + 1));
    vertical.assign(n + 1, std::vector<LineData>(n));
    boxes.assign(n, std::vector<BoxData>(n));
    for (size_t x = 0; x < n; ++x) {
        for (size_t y = 0; y < n; ++y) boxes[x][y] = BoxData{{}, static_cast<int32_t>(x), static_cast<int32_t>(y)};
    }
    return {};
}

// Shared by the start and the rejoin. It checks nothing and replaces whole maps, so the caller
// must have tested the seats before.
void OnlineMatchState::ApplyStart(const StartGameMessage& start) {
    started = true;
    scores = start.player_scores;
    health = start.player_health;
    foldCosts = start.player_fold_costs;
    hintCost = start.hint_cost;
    users = start.players_nakama_api_user;
    // Ids from an earlier joined message take precedence. Only when there are none, as after a
    // rejoin into a fresh object, are they taken from the user records.
    if (players.empty()) {
        for (const auto& [seat, user] : users) players[seat] = user.Id;
    }
}

bool OnlineMatchState::Apply(const ReceivedMatchMessage& message) {
    if (message.handling == ReceivedMatchHandling::Refused) {
        ++refused;  // the reader has said why
        return false;
    }
    // Each case relies on the reader having paired the op code with the payload type it asks for.
    switch (message.opCode) {
        case M::OpCode_Server_WaitGameGetReady: {
            const auto& wait = *message.As<WaitGameGetReadyMessage>();
            // The arena is looked up here as well as in UseArena because the seat has to be
            // measured against the new arena's player count. CheckSeat would still use the old
            // count, or 0 on the first message, and UseArena may only run once nothing else can
            // fail.
            auto known = arenas->find(wait.arena_name);
            if (known == arenas->end()) return Refuse(message, "arena '" + wait.arena_name + "' is not known");
            const int32_t seat = ToNumber(wait.your_player_id);
            if (seat < 1 || seat > known->second.playerCount) {
                return Refuse(message, "seat " + std::to_string(seat) + " is not one of the " +
                                           std::to_string(known->second.playerCount) + " seats");
            }
            if (auto why = UseArena(wait.arena_name); !why.empty()) return Refuse(message, why);
            selfPlayerID = wait.your_player_id;
            turnTimeNormalSec = wait.turn_time_normal_sec;
            return true;
        }
        case M::OpCode_Server_JoinedPlayer: {
            const auto& joined = *message.As<JoinedPlayerMessage>();
            if (auto why = CheckSeats(SeatsOf(joined.players)); !why.empty()) return Refuse(message, why);
            // The list replaces the previous one, so a seat absent from the message is dropped.
            players = joined.players;
            return true;
        }
        case M::OpCode_Server_StartGame: {
            const auto& start = message.As<StartGameSnapshot>()->message;
            if (!arena) return Refuse(message, "the start came before the arena");
            if (start.player_number != playerNumber) {
                return Refuse(message, "a start for " + std::to_string(start.player_number) + " players in an arena of " +
                                           std::to_string(playerNumber));
            }
            // All three maps are tested before ApplyStart writes the first of them.
            for (const auto* map : {&start.player_scores, &start.player_health, &start.player_fold_costs}) {
                if (auto why = CheckSeats(SeatsOf(*map)); !why.empty()) return Refuse(message, why);
            }
            ApplyStart(start);
            return true;
        }
        case M::OpCode_Server_Rejoin: {
            const auto& rejoin = *message.As<RejoinSnapshot>();
            // The seat, line and grid checks need the new arena in place, yet UseArena already
            // overwrites the board. Hence the full copy, which lets a later failure bring the
            // former match back.
            auto kept = *this;
            // The old state must return before Refuse runs; the other way round, the copy would
            // overwrite the raised refusal count.
            auto undo = [&](const std::string& why) {
                *this = kept;
                return Refuse(message, why);
            };
            if (auto why = UseArena(rejoin.arena_name); !why.empty()) return undo(why);
            if (rejoin.start.player_number != playerNumber) return undo("a rejoin for another number of players");
            if (auto why = CheckSeat(rejoin.your_player_id, false); !why.empty()) return undo(why);
            // Nobody may be on turn at the moment of a rejoin, so 0 is accepted here, unlike for
            // the own seat.
            if (auto why = CheckSeat(rejoin.current_turn_player_id, true); !why.empty()) return undo(why);
            for (const auto* map : {&rejoin.start.player_scores, &rejoin.start.player_health,
                                    &rejoin.start.player_fold_costs}) {
                if (auto why = CheckSeats(SeatsOf(*map)); !why.empty()) return undo(why);
            }
            // The grids are stored whole further down, and later selected lines index them after
            // CheckLine alone. Their shape therefore has to match the board before they are taken.
            if (auto why = MatchBoardShape::CheckGridsFor(arena->boxCount, rejoin.horizontal_lines,
                                                          rejoin.vertical_lines);
                !why.empty()) {
                return undo(why);
            }
            if (auto why = MatchBoardShape::CheckBoxesFor(arena->boxCount, rejoin.boxes); !why.empty()) return undo(why);
            // The last selected line is optional and only checked; the drawn lines come from the
            // two grids.
            if (const auto& last = rejoin.last_sent_select_line_message) {
                if (auto why = CheckLine(last->x, last->y, last->horizontal); !why.empty()) return undo(why);
            }
            selfPlayerID = rejoin.your_player_id;
            turnTimeNormalSec = rejoin.turn_time_normal_sec;
            ApplyStart(rejoin.start);
            horizontal = rejoin.horizontal_lines;
            vertical = rejoin.vertical_lines;
            // Each box goes to the place its own coordinates name, not to its position in the
            // list. Boxes that are not listed keep the blank entry from UseArena.
            for (const auto& column : rejoin.boxes) {
                for (const auto& box : column) boxes[static_cast<size_t>(box.x)][static_cast<size_t>(box.y)] = box;
            }
            turn = waiting = rejoin.current_turn_player_id;
            leftUserIds = rejoin.left_user_ids;
            looserUserIds = rejoin.looser_user_ids;
            return true;
        }
        case M::OpCode_Server_ChangeTurn: {
            const auto& change = *message.As<ChangeTurnMessage>();
            if (auto why = CheckSeat(change.player_id, false); !why.empty()) return Refuse(message, why);
            // Turn and waiting are separate: this leaves the awaited seat alone until a wait
            // message names it.
            turn = change.player_id;
            return true;
        }
        case M::OpCode_Server_WaitForSelect: {
            const auto& wait = *message.As<WaitForSelectMessage>();
            if (auto why = CheckSeat(wait.wait_player_id_to_select, false); !why.empty()) return Refuse(message, why);
            if (!arena) return Refuse(message, "the board is not known yet");
            if (auto why = MatchBoardShape::CheckGridsFor(arena->boxCount, wait.horizontal_lines, wait.vertical_lines);
                !why.empty()) {
                return Refuse(message, why);
            }
            waiting = wait.wait_player_id_to_select;
            // The server's grids replace the local ones whole, so lines gathered from single
            // messages do not have to be merged.
            horizontal = wait.horizontal_lines;
            vertical = wait.vertical_lines;
            return true;
        }
        case M::OpCode_Server_SelectLine: {
            const auto& line = *message.As<SelectLineMessage>();
            if (auto why = CheckSeat(line.player_id, false); !why.empty()) return Refuse(message, why);
            if (auto why = CheckLine(line.x, line.y, line.horizontal); !why.empty()) return Refuse(message, why);
            // The direction picks the grid, since the same pair means different lines. With 3
            // boxes a side, (2, 3) is a place in the horizontal grid, while the vertical one ends
            // at y 2.
            auto& grid = line.horizontal ? horizontal : vertical;
            grid[static_cast<size_t>(line.x)][static_cast<size_t>(line.y)] = LineData{ToNumber(line.player_id), true};
            // Only a line by the awaited seat ends the wait; a line by another seat leaves it
            // standing.
            if (waiting == line.player_id) waiting = PlayerID::Player_Unspecified;
            return true;
        }
        case M::OpCode_Server_CaptureBox: {
            const auto& capture = *message.As<CaptureBoxMessage>();
            if (auto why = CheckSeat(capture.player_id, false); !why.empty()) return Refuse(message, why);
            if (!arena) return Refuse(message, "the board is not known yet");
            // The list may be the whole grid or only the boxes this move closed: each listed box
            // names its own place and is taken or skipped on its own.
            captured.clear();
            // The list was emptied just before, so it describes this message alone. A capture
            // refused above leaves the previous list in place.
            for (const auto& column : capture.boxes) {
                for (const auto& box : column) {
                    if (box.owner_player_id == PlayerID::Player_Unspecified) continue;
                    const std::string place = "box (" + std::to_string(box.x) + ", " + std::to_string(box.y) + ")";
                    // One box off the board costs only that box; the rest of the message still
                    // counts.
                    if (!MatchBoardShape::BoxInside(arena->boxCount, box.x, box.y)) {
                        GlobalLogger::LogWarning("Capture: " + place + " is off the board of " +
                                                 std::to_string(arena->boxCount) + " boxes; skipped");
                        continue;
                    }
                    auto& owner = boxes[static_cast<size_t>(box.x)][static_cast<size_t>(box.y)].owner_player_id;
                    if (owner != PlayerID::Player_Unspecified) continue;  // closed before: a whole grid lists it again
                    // The new owner is the capturing seat, whatever owner the box itself lists. If
                    // seat 1 holds (0, 0) and seat 2 sends a whole grid with (0, 0) and (1, 0)
                    // owned, only (1, 0) changes and is recorded. A box listed twice is recorded
                    // once, because the second pass finds it owned.
                    owner = capture.player_id;
                    captured.push_back({box.x, box.y});
                }
            }
            return true;
        }
        case M::OpCode_Server_ScoreChanged: {
            const auto& changed = *message.As<ScoresMessage>();
            if (auto why = CheckSeats(SeatsOf(changed.scores)); !why.empty()) return Refuse(message, why);
            // Merged seat by seat, unlike at the start: scores of 5 and 7 with a message of 9 for
            // seat 2 become 5 and 9.
            for (const auto& [seat, score] : changed.scores) scores[seat] = score;
            hintCost = changed.hint_cost;
            return true;
        }
        case M::OpCode_Server_PurchaseHintResult: {
            const auto& result = *message.As<PurchaseHintResultMessage>();
            // Grids are tested only for a purchase that succeeded. Nothing is stored; a true
            // result tells the caller that they fit the board, if one is known.
            if (result.is_purchased && arena) {
                if (auto why = MatchBoardShape::CheckGridsFor(arena->boxCount, result.horizontal_lines,
                                                              result.vertical_lines);
                    !why.empty()) {
                    return Refuse(message, why);
                }
            }
            return true;
        }
        case M::OpCode_Server_PurchasedHint: {
            const auto& hint = *message.As<PurchasedHintMessage>();
            // The hint changes no state. The checks let the caller use its seat and line as
            // belonging to this match.
            if (auto why = CheckSeat(hint.player_id, false); !why.empty()) return Refuse(message, why);
            if (auto why = CheckLine(hint.x, hint.y, hint.horizontal); !why.empty()) return Refuse(message, why);
            return true;
        }
        case M::OpCode_Server_PurchasedFold: {
            const auto& fold = *message.As<PurchasedFoldMessage>();
            if (auto why = CheckSeat(fold.folder_player, false); !why.empty()) return Refuse(message, why);
            if (auto why = CheckSeats(SeatsOf(fold.player_fold_costs)); !why.empty()) return Refuse(message, why);
            for (const auto& [seat, cost] : fold.player_fold_costs) foldCosts[seat] = cost;
            // A fold ends the wait for whichever seat was awaited. Costs above are merged, so
            // unlisted seats keep theirs.
            waiting = PlayerID::Player_Unspecified;
            return true;
        }
        case M::OpCode_Server_Opponent_Left:
            // These are user ids, not seats, so no seat check applies; they are kept in order of
            // arrival.
            leftUserIds.push_back(message.As<OpponentLeftMessage>()->left_user_id);
            return true;
        case M::OpCode_Server_LooserUser: {
            const auto& looser = message.As<LooserMessage>()->looser_user_id;
            // While the own id is empty no loss counts as the own one, so SetSelfUserId has to
            // come before the message for the loss to end the match.
            const bool own = !selfUserId.empty() && looser == selfUserId;
            // Tested before the push, so a refused message leaves the list unchanged. Another
            // player's loss is still recorded after the ending and never sets one.
            if (own && ending) return RefuseSecondEnding(message);
            looserUserIds.push_back(looser);
            if (own) ending = message.opCode;
            return true;
        }
        case M::OpCode_Server_FinishGame:
            // Checked first so that a late result cannot replace the stored one or follow a
            // cancellation.
            if (ending) return RefuseSecondEnding(message);
            finish = *message.As<FinishGameMessage>();
            ending = message.opCode;
            waiting = PlayerID::Player_Unspecified;
            return true;
        case M::OpCode_Server_MatchCancelled:
        case M::OpCode_Server_ScoreLimitNotReached:
            if (ending) return RefuseSecondEnding(message);
            // The op code itself is stored, which keeps the two cases apart for the reader of
            // Ending. No finish data comes with either.
            ending = message.opCode;
            waiting = PlayerID::Player_Unspecified;
            return true;
        // Other op codes are accepted without any effect, so a new message that should change the
        // match needs a case of its own.
        default: return true;
    }
}
