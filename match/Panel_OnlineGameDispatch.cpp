// Panel_OnlineGame: every match message read, held to the match, and handed to its handler; the
// start, the rejoin's whole board, and presence.
#include <utility>

#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "engine/MainLoop.h"
#include "match/MatchMessageCodec.h"
#include "match/Panel_OnlineGame.h"
#include "match/PlayerGetReadyController.h"
#include "match/TeamScoreController.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaManager.h"

namespace {

using M = MatchOpCodes;

// Needs a ToJson overload for the record type; a record without one fails to compile here and not
// at run time.
template <typename Record>
void LogRecord(MatchOpCodes code, const Record& record) {
    GlobalLogger::Log(MemberName(code) + ", message: " + MatchMessageCodec::Dump(MatchMessageCodec::ToJson(record)));
}

// A relayed message names its sender; the server says who sent it. One that names somebody
// else is refused, so no client can speak for another.
bool RelayedFromItsSender(const ReceivedMatchMessage& message, const MatchData& data) {
    // Without a presence there is no sender to compare with, so the message is let through.
    if (!data.presence) return true;
    std::string named;
    if (const auto* voice = message.As<VoiceChatMessage>()) named = voice->userID;
    else if (const auto* sticker = message.As<StickerMessage>()) named = sticker->user_id;
    else if (const auto* chat = message.As<ChatMessage>()) named = chat->user_id;
    else named = message.text;  // 701: the sender's id as the server filled it
    // Refusal needs two ids that differ. A body naming "a" from a presence with id "b" is refused
    // and logged, while a message that names nobody passes this check.
    if (named.empty() || named == data.presence->userId) return true;
    GlobalLogger::LogWarning("Refused match message " + MemberName(message.opCode) + ": it names " + named +
                             " but came from " + data.presence->userId);
    return false;
}

}  // namespace

// Takes each message through a fixed order: read, apply to the match state, check the sender of
// relayed ones, then queue or dispatch. Handlers rely on the first steps and dereference their
// records without checking again.
void Panel_OnlineGame::OnReceivedMatchState(const MatchData& matchState) {
    // Stamped before the message is judged, so even a refused one counts as a sign that the
    // connection is alive. Unscaled time keeps the stamp independent of the game's time scale.
    lastMatchStateReceivedTime = MainLoop::Require().UnscaledTime();
    // The parameter hides the member of the same name, so the panel's own match state has to be
    // written with this-> in this method.
    ReceivedMatchMessage message = ReadMatchMessage(matchState.opCode, matchState.data, this->matchState->Players());
    GlobalLogger::Log("OnReceivedMatchState " + MemberName(message.opCode) + " " + message.text);
    // Held to the match before anything is indexed with it: a seat, line, box or grid that is not
    // the match's, or a body that could not be read, is refused with a warning here.
    if (!this->matchState->Apply(message)) return;
    if (message.handling == ReceivedMatchHandling::Relayed && !RelayedFromItsSender(message, matchState)) return;
    const bool startsBoard = message.opCode == M::OpCode_Server_StartGame || message.opCode == M::OpCode_Server_Rejoin;
    // While a start is under way and the board is not built, messages are kept in order of
    // arrival. The start and rejoin messages are exempt: they are what gets the board built, and
    // queuing them would make the wait endless. Relayed stickers and voice messages wait as well.
    if (startPending && !boardReady && !startsBoard) {
        waitingForBoard.push_back(std::move(message));
        return;
    }
    Dispatch(message);
}

// Decides in two stages. The handling sorts out what has no record for the panel, and only Record
// goes on to the switch over op codes. There each case takes the record type that belongs to its
// code; pairing a code with another type would dereference a null pointer.
void Panel_OnlineGame::Dispatch(const ReceivedMatchMessage& message) {
    switch (message.handling) {
        case ReceivedMatchHandling::Ignored: return;
        case ReceivedMatchHandling::NotHandled:
            GlobalLogger::LogWarning("NOT HANDLED " + MemberName(message.opCode) + ", message: " + message.text);
            return;
        case ReceivedMatchHandling::Test:
            GlobalLogger::Log("Received OpCode_Client_Test matchOpCode: " + MemberName(message.opCode) +
                              ", message: " + message.text);
            return;
        case ReceivedMatchHandling::Relayed: HandleRelayed(message); return;
        case ReceivedMatchHandling::Refused: return;
        case ReceivedMatchHandling::Record: break;
    }
    auto* board = Board();
    switch (message.opCode) {
        case M::OpCode_Server_Unspecified: LogRecord(message.opCode, *message.As<UnspecifiedMessage>()); return;
        case M::OpCode_Server_Update: LogRecord(message.opCode, *message.As<UpdateMessage>()); return;
        case M::OpCode_Server_Opponents_Disconnected:
            GlobalLogger::Log(MemberName(message.opCode) + ", message: " + message.text);
            return;
        case M::OpCode_Server_Rejoin: HandleRejoin(*message.As<RejoinSnapshot>()); return;
        case M::OpCode_Server_Opponent_Left: HandleOpponentLeft(*message.As<OpponentLeftMessage>()); return;
        case M::OpCode_Server_WaitGameGetReady: {
            const auto& wait = *message.As<WaitGameGetReadyMessage>();
            // The own seat is learned here, before the game starts. Later handlers compare with it
            // to tell the own turn, hint or fold from another player's.
            SelfPlayerID = wait.your_player_id;
            // Arena() is dereferenced directly, so the match state must already hold an arena when
            // this case is reached.
            arenaItem = *matchState->Arena();
            TurnTimeNormalSec = static_cast<float>(wait.turn_time_normal_sec);
            if (IsTeamArena()) {
                if (auto* bar = teamScoreController.Get()) bar->Setup(SelfPlayerID);
            }
            return;
        }
        case M::OpCode_Server_StartGame: HandleStart(*message.As<StartGameSnapshot>()); return;
        case M::OpCode_Server_ChangeTurn:
            // A normal change of turn passes 0 as the remaining time, whereas ApplyRejoinBoard
            // passes the seconds left in a turn already running.
            SelectPlayerTurn(message.As<ChangeTurnMessage>()->player_id, {}, 0);
            return;
        case M::OpCode_Server_WaitForSelect: {
            OpenTurn(*message.As<WaitForSelectMessage>());
            return;
        }
        case M::OpCode_Server_SelectLine: {
            const auto& line = *message.As<SelectLineMessage>();
            SelectLine(line.player_id, LineModel(line.horizontal, line.x, line.y), {});
            return;
        }
        case M::OpCode_Server_CaptureBox: {
            const auto& capture = *message.As<CaptureBoxMessage>();
            // The message supplies who captured, the match state supplies the boxes. The list is a
            // local copy, so it can be moved into CaptureBox after it has been logged.
            auto boxes = this->matchState->CapturedBoxes();
            GlobalLogger::Log("boxList : " + BoxesToJson(boxes));
            CaptureBox(capture.player_id, std::move(boxes), {});
            return;
        }
        case M::OpCode_Server_FinishGame: HandleFinish(*message.As<FinishGameMessage>()); return;
        case M::OpCode_Server_PrintBoard: {
            const auto& print = *message.As<PrintBoardMessage>();
            GlobalLogger::Log(MemberName(message.opCode) + ", message: " +
                              MatchMessageCodec::Dump(MatchMessageCodec::ToJson(print)) + " , print : \n " + print.print);
            return;
        }
        case M::OpCode_Server_ScoreChanged: {
            const auto& scores = *message.As<ScoresMessage>();
            UpdateScores(scores.scores);
            // The hint price travels with the scores, so it can change during a match.
            // SendPurchaseHintMessage compares the gems with the price stored last.
            UpdateHintCost(scores.hint_cost);
            if (IsTeamArena()) {
                if (auto* bar = teamScoreController.Get()) bar->UpdateScore(scores.scores);
            }
            return;
        }
        case M::OpCode_Server_MatchCancelled: HandleMatchCancelled(*message.As<MatchCancelledMessage>()); return;
        case M::OpCode_Server_PurchaseHintResult: HandleHintResult(*message.As<PurchaseHintResultMessage>()); return;
        case M::OpCode_Server_LooserUser: HandleLooser(*message.As<LooserMessage>()); return;
        case M::OpCode_Server_PurchasedHint: HandlePurchasedHint(*message.As<PurchasedHintMessage>()); return;
        case M::OpCode_Server_PurchasedFold: HandlePurchasedFold(*message.As<PurchasedFoldMessage>()); return;
        case M::OpCode_Server_ScoreLimitNotReached:
            HandleScoreLimitNotReached(*message.As<ScoreLimitNotReachedMessage>());
            return;
        case M::OpCode_Server_JoinedPlayer: {
            players = message.As<JoinedPlayerMessage>()->players;
            if (auto* versus = playerGetReadyController.Get(); versus && isUsingGameGetReady) {
                std::optional<std::map<PlayerID, std::string>> seats;
                // The seats are handed over only in a team arena; otherwise the optional stays
                // empty, which is different from an empty map.
                if (IsTeamArena()) seats = players;
                FireAndForget(versus->Setup(opponentNakamaUserDataList, selfNakamaUserData, {}, seats));
            }
            return;
        }
        default:
            (void)board;
            GlobalLogger::LogWarning("NOT HANDLED " + MemberName(message.opCode) + ", message: " + message.text);
            return;
    }
}

// The own turn arms the move sender; another seat's only shows whose turn it is.
void Panel_OnlineGame::OpenTurn(const WaitForSelectMessage& wait) {
    if (wait.wait_player_id_to_select == SelfPlayerID) {
        WaitForSelect(SelfPlayerID, OwnMoveSender(), wait);
        GlobalLogger::Log("this is mine turn");
    } else {
        WaitForSelect(wait.wait_player_id_to_select, {}, wait);
        GlobalLogger::Log("this is not mine turn");
    }
}

// Begins building the board. Only the client whose seat is named as the event's sender records the
// start, so one match is not counted once per player.
void Panel_OnlineGame::HandleStart(const StartGameSnapshot& start) {
    if (start.event_sender_player_id == SelfPlayerID) Design("Match", "Online", "Start", ArenaLabel(), LevelText());
    // Set before the task is launched, so that a message arriving while StartGame runs is queued.
    startPending = true;
    // The text is copied into the lambda, because the message that holds it may be gone before the
    // task has finished.
    FireAndForget(StartTask([this, message = start.message] { return StartGame(message, {}, {}); }));
}

// Restores the fields that the get-ready message would have set, then starts the game from the
// snapshot. The rest of the snapshot is applied by ApplyRejoinBoard, which StartGame receives as a
// callback.
void Panel_OnlineGame::HandleRejoin(const RejoinSnapshot& rejoin) {
    SelfPlayerID = rejoin.your_player_id;
    GlobalLogger::Log("rejoin_data " + rejoin.rejoin_data);
    arenaItem = *matchState->Arena();
    capturedBoxesCount = rejoin.captured_box_count;
    TurnTimeNormalSec = static_cast<float>(rejoin.turn_time_normal_sec);
    startPending = true;
    // A rejoin can arrive when a board already exists. Without this reset the queue check would
    // pass, and new messages would reach the old board while it is being replaced.
    boardReady = false;
    // The board is drawn once it is built: the order of the rejoin's steps stays, later messages
    // wait behind it.
    FireAndForget(StartTask([this, rejoin] {
        return StartGame(rejoin.start, {}, [me = WeakRef(this), rejoin] {
            if (me) me->ApplyRejoinBoard(rejoin);
        });
    }));
}

// Replays the snapshot onto the new board in a fixed order: turn and scores, prices, lines, boxes,
// the open turn, the last line and finally the players who are out. The boxes follow the lines
// that enclose them.
void Panel_OnlineGame::ApplyRejoinBoard(const RejoinSnapshot& rejoin) {
    Design("Nakama", "Match Connection Action", "Rejoin", ArenaLabel(), LevelText());
    SelectPlayerTurn(rejoin.current_turn_player_id, {}, rejoin.turn_time_normal_remaining_second);
    UpdateScores(rejoin.start.player_scores);
    if (IsTeamArena()) {
        if (auto* bar = teamScoreController.Get()) {
            // The bar is set up for the own seat before it receives scores, as in a normal start,
            // where the get-ready message does the setup.
            bar->Setup(SelfPlayerID);
            bar->UpdateScore(rejoin.start.player_scores);
        }
    }
    UpdateHintCost(rejoin.start.hint_cost);
    auto fold = rejoin.start.player_fold_costs.find(SelfPlayerID);
    UpdateFoldCost(fold == rejoin.start.player_fold_costs.end() ? 0 : fold->second);
    if (auto* board = Board()) {
        // The outer index is x and the inner one y: a connected cell at horizontal_lines[2][3]
        // becomes LineModel(true, 2, 3). Lines are passed straight to the board and not through
        // SelectLine, which serves live moves. Rows may differ in length.
        for (size_t i = 0; i < rejoin.horizontal_lines.size(); ++i) {
            for (size_t j = 0; j < rejoin.horizontal_lines[i].size(); ++j) {
                const auto& cell = rejoin.horizontal_lines[i][j];
                if (cell.is_connected) {
                    board->OnSelectLine(static_cast<PlayerID>(cell.owner_player_id),
                                        LineModel(true, static_cast<int32_t>(i), static_cast<int32_t>(j)));
                }
            }
        }
        // Same index order as above, with the horizontal flag false.
        for (size_t i = 0; i < rejoin.vertical_lines.size(); ++i) {
            for (size_t j = 0; j < rejoin.vertical_lines[i].size(); ++j) {
                const auto& cell = rejoin.vertical_lines[i][j];
                if (cell.is_connected) {
                    board->OnSelectLine(static_cast<PlayerID>(cell.owner_player_id),
                                        LineModel(false, static_cast<int32_t>(i), static_cast<int32_t>(j)));
                }
            }
        }
    }
    // Boxes are grouped so that each owner is handled in one call: boxes (0, 1) and (2, 2) of the
    // same seat arrive as one list of two. Boxes without an owner are left out.
    std::map<PlayerID, std::vector<BoxPosition>> byOwner;
    for (const auto& column : rejoin.boxes) {
        for (const auto& box : column) {
            if (box.owner_player_id != PlayerID::Player_Unspecified) byOwner[box.owner_player_id].push_back({box.x, box.y});
        }
    }
    // The own seat is skipped in this loop and handled right after it, so its boxes are placed
    // last.
    for (auto& [owner, boxes] : byOwner) {
        if (owner != SelfPlayerID) CaptureBoxInstantly(owner, boxes);
    }
    if (auto own = byOwner.find(SelfPlayerID); own != byOwner.end()) CaptureBoxInstantly(SelfPlayerID, own->second);

    // The snapshot has no turn message of its own, so one is put together from the current seat
    // and the two grids. OpenTurn can then treat it like a live one.
    WaitForSelectMessage wait;
    wait.wait_player_id_to_select = rejoin.current_turn_player_id;
    wait.horizontal_lines = rejoin.horizontal_lines;
    wait.vertical_lines = rejoin.vertical_lines;
    OpenTurn(wait);
    // The last line may be missing, or present with an unspecified seat; both mean there is
    // nothing to repeat. Otherwise it goes through SelectLine like a live move, after the turn has
    // been opened.
    if (const auto& last = rejoin.last_sent_select_line_message;
        last && last->player_id != PlayerID::Player_Unspecified) {
        SelectLine(last->player_id, LineModel(last->horizontal, last->x, last->y), {});
    }
    // Pointers are used so that the two lists are walked without copying them. Players who left
    // and players who lost get the same grey avatar. An id without a seat is logged and skipped,
    // and the others are still handled.
    for (const auto* ids : {&rejoin.left_user_ids, &rejoin.looser_user_ids}) {
        for (const auto& id : *ids) {
            const AvatarData* seat = SeatOfUser(id);
            if (!seat) {
                GlobalLogger::LogWarning("Panel_Game :: rejoin names " + id + ", who has no seat");
                continue;
            }
            if (avatarContoller) avatarContoller->SetGrayscaleOnLooseOrLeft(seat->playerID, true);
        }
    }
}

// Keeps running lists of who came and went. A user who leaves stays in usernamesJoined, and one
// who returns is added again, so the lists are a history and not the present attendance.
void Panel_OnlineGame::OnReceivedMatchPresence(const MatchPresenceEvent& presence) {
    for (const auto& join : presence.joins) {
        usernamesJoined.push_back(join.username);
        // While the talk button is held, each joiner hears who speaks.
        if (IsMicButtonDown) {
            if (!voiceCtrl) return;
            SendStartSpeakMessage();
        }
    }
    for (const auto& leave : presence.leaves) usernamesLeaves.push_back(leave.username);
    GlobalLogger::Log("Panel_Game :: OnReceivedMatchPresence joins " + std::to_string(presence.joins.size()) +
                      ", leaves " + std::to_string(presence.leaves.size()));
}
