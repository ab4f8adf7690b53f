/*
 * Runs one match as a state machine that moves from WaitingForPlayers to Playing to Over, driven
 * by joins, client messages and Tick. The last missing join calls Start, which takes the fees and
 * opens the first turn; from then on a drawn line, a fold, a timeout or a withdrawal leads to the
 * next turn or to an end. Two records of the board are kept in step: the controller decides
 * captures and scores, while the line and box grids are what messages and snapshots carry. A match
 * ends in one of three ways: cancelled by the join deadline, refunded when too few boxes were
 * closed, or ranked and paid in Finish.
 */
#include "tests/support/TestServerMatchGame.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "board/HintProcessor.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "match/MatchBoardShape.h"
#include "match/MatchMessageCodec.h"
#include "match/MatchOpCodes.h"

namespace Codec = MatchMessageCodec;
using M = MatchOpCodes;

namespace {

// The join's refusal for a player whose wallet cannot pay the arena's entry fee.
constexpr const char* kCannotPayFee = "not enough currency to pay the entry fee";

// Seat numbers start at 1, so index 0 is Player_One; At and Ids subtract the one again.
PlayerID SeatNumber(size_t index) { return static_cast<PlayerID>(static_cast<int32_t>(index) + 1); }

}  // namespace

// Members are initialised in the order the header declares them, so settings is already filled
// when the controller and joinDeadline read it. Moving settings below controller in the class
// would break this.
TestServerMatchGame::TestServerMatchGame(TestMatchSettings settingsIn, std::vector<TestMatchPlayer> players,
                                         TestMatchWallet walletIn, std::function<void(TestMatchMessage)> sendIn,
                                         double now)
    : settings(std::move(settingsIn)), wallet(std::move(walletIn)), send(std::move(sendIn)),
      controller(PemtarConfig(settings.arena.boxCount + 1, settings.arena.boxCount + 1), nullptr,
                 settings.arena.playerCount),
      joinDeadline(now + settings.joinSeconds) {
    // Checked before any seat is built, because the turn order, the ranking and At all take seats
    // to hold exactly one entry per player of the arena.
    if (static_cast<int32_t>(players.size()) != settings.arena.playerCount) {
        throw std::invalid_argument("a match of " + settings.arena.name + " needs " +
                                    std::to_string(settings.arena.playerCount) + " players");
    }
    for (size_t i = 0; i < players.size(); ++i) {
        Seat seat;
        seat.seat = SeatNumber(i);
        seat.player = std::move(players[i]);
        seat.health = settings.hearts;
        // A bot is seated from the start and hears nothing.
        seat.joined = seat.player.bot;
        // The list grows only here. Later code holds Seat pointers and references across calls,
        // which stay valid because the vector is never resized again.
        seats.push_back(std::move(seat));
    }
    // Grids are indexed [x][y]. Horizontal lines have one more row than there are boxes, vertical
    // lines one more column: with n = 3 that is 3 x 4 and 4 x 3, so 24 lines around 9 boxes.
    const int32_t n = settings.arena.boxCount;
    horizontal.assign(static_cast<size_t>(n), std::vector<LineData>(static_cast<size_t>(n + 1)));
    vertical.assign(static_cast<size_t>(n + 1), std::vector<LineData>(static_cast<size_t>(n)));
    boxes.assign(static_cast<size_t>(n), std::vector<BoxData>(static_cast<size_t>(n)));
    for (int32_t x = 0; x < n; ++x) {
        // Each box carries its own coordinates and starts with a default owner, which PlayLine
        // replaces when the box is closed.
        for (int32_t y = 0; y < n; ++y) boxes[static_cast<size_t>(x)][static_cast<size_t>(y)] = BoxData{{}, x, y};
    }
}

// --- seats and sending

TestServerMatchGame::Seat* TestServerMatchGame::SeatOf(const std::string& userId) {
    for (auto& seat : seats) {
        if (seat.player.userId == userId) return &seat;
    }
    return nullptr;
}

const TestServerMatchGame::Seat* TestServerMatchGame::SeatOf(const std::string& userId) const {
    // The cast only reuses the lookup above, which changes nothing; the result is const again for
    // the caller.
    return const_cast<TestServerMatchGame*>(this)->SeatOf(userId);
}

// A disconnected seat still counts: only giving up or running out of hearts takes a seat out of
// play.
int32_t TestServerMatchGame::ActiveCount() const {
    return static_cast<int32_t>(std::count_if(seats.begin(), seats.end(), [&](const Seat& s) { return Active(s); }));
}

// Players out of hearts stay in the audience and keep hearing the match until they disconnect or
// give up.
std::vector<std::string> TestServerMatchGame::Audience(const std::string& except) const {
    std::vector<std::string> to;
    for (const auto& seat : seats) {
        if (seat.connected && !seat.left && !seat.player.bot && seat.player.userId != except) {
            to.push_back(seat.player.userId);
        }
    }
    return to;
}

std::vector<std::string> TestServerMatchGame::Ids(const std::vector<PlayerID>& list) const {
    std::vector<std::string> ids;
    for (PlayerID seat : list) {
        // A seat number of 0 becomes -1 and then a huge index, so the bounds check below drops it
        // along with numbers past the last seat.
        const auto index = static_cast<size_t>(ToNumber(seat) - 1);
        if (index < seats.size()) ids.push_back(seats[index].player.userId);
    }
    return ids;
}

void TestServerMatchGame::Send(std::vector<std::string> to, int64_t opCode, std::string body, std::string sender) {
    // With nobody to tell, no message is made, so the receiver of `send` never sees an empty list.
    if (to.empty() || !send) return;
    send(TestMatchMessage{std::move(to), opCode, std::move(body), std::move(sender)});
}

void TestServerMatchGame::SendAll(int64_t opCode, std::string body, const std::string& except) {
    Send(Audience(except), opCode, std::move(body));
}

// --- joining

std::string TestServerMatchGame::JoinRefusal(const std::string& userId) const {
    // The checks run in order and the first that applies gives the reason, so a player who is out
    // of hearts hears of that even if it has also left.
    const Seat* seat = SeatOf(userId);
    if (!seat) return "not a player of this match";
    if (phase == Phase::Over) return "match is over";
    if (seat->lost || seat->health <= 0) return "health is <= 0";
    if (seat->left) return "player left the match";
    // The fee matters only for a first join before the start. A player coming back is not checked
    // again, since its fee may already be taken or it was already found able to pay.
    if (phase == Phase::WaitingForPlayers && !seat->joined && !CanPayFee(userId)) return kCannotPayFee;
    return {};
}

bool TestServerMatchGame::CanPayFee(const std::string& userId) const {
    const auto& fee = settings.arena.feeCurrencyData;
    if (fee.Amount <= 0 || !wallet) return true;
    // Adding zero to both balances is how the wallet is read without changing it.
    const auto balances = wallet(userId, 0, 0);
    if (!balances) return false;
    return (fee.CurrencyType == CurrencyType::Gem ? balances->second : balances->first) >= fee.Amount;
}

void TestServerMatchGame::Joined(const std::string& userId, double now) {
    Seat* seat = SeatOf(userId);
    if (!seat || !JoinRefusal(userId).empty()) return;
    // Must be read before the next line sets joined, or every join would look like a rejoin.
    const bool rejoin = seat->joined;
    seat->joined = seat->connected = true;
    // JoinRefusal has already turned away a finished match, so what remains after this branch is a
    // match still waiting for players.
    if (phase == Phase::Playing) {
        Send({userId}, ToNumber(M::OpCode_Server_Rejoin), Codec::Encode(Snapshot(seat->seat, now)));
        return;
    }
    // A player back before the start is greeted again: the greeting of its first join may
    // never have reached it.
    WaitGameGetReadyMessage wait;
    wait.wait_game_get_ready = "wait";
    wait.your_player_id = seat->seat;
    wait.arena_name = settings.arena.name;
    wait.turn_time_normal_sec = static_cast<int32_t>(std::lround(settings.turnSeconds));
    Send({userId}, ToNumber(M::OpCode_Server_WaitGameGetReady), Codec::Encode(wait));
    // A repeated join fills no new seat, so it cannot be the one that starts the match.
    if (rejoin) return;
    // Looks at joined rather than connected: a player who joined and dropped out again does not
    // hold up the start, and bots count from the beginning.
    if (std::all_of(seats.begin(), seats.end(), [](const Seat& s) { return s.joined; })) Start(now);
}

// Only the connection is dropped. The seat stays in the turn order and its clock keeps running, so
// an absent player loses hearts through TimeOut until it rejoins.
void TestServerMatchGame::Disconnected(const std::string& userId, double) {
    Seat* seat = SeatOf(userId);
    if (!seat || !seat->connected) return;
    // Cleared before the announcement so that Audience leaves out the player who has just gone.
    seat->connected = false;
    if (phase != Phase::Playing || !Active(*seat)) return;
    SendAll(ToNumber(M::OpCode_Server_Opponents_Disconnected), "opponent " + userId + " disconnected");
}

// --- the match

StartGameMessage TestServerMatchGame::StartFields() const {
    // Built from the current state, not from starting values, because Snapshot reuses it for a
    // rejoin in the middle of a match.
    StartGameMessage start;
    start.start_game_data = "start";
    for (const auto& seat : seats) {
        start.player_health[seat.seat] = seat.health;
        start.players_nakama_api_user[seat.seat] = seat.player.user;
    }
    start.player_scores = Scores();
    start.dot_count = settings.arena.boxCount;
    start.player_number = settings.arena.playerCount;
    start.hint_cost = settings.hintCost;
    start.player_fold_costs = FoldCosts();
    return start;
}

// Gives every seat an entry, 0 when the controller holds none for it; Finish depends on this when
// it reads scores with at().
SeatMap<int32_t> TestServerMatchGame::Scores() const {
    SeatMap<int32_t> scores;
    const auto& kept = controller.GetPlayerScores();
    for (const auto& seat : seats) {
        auto it = kept.find(seat.seat);
        scores[seat.seat] = it == kept.end() ? 0 : it->second;
    }
    return scores;
}

SeatMap<int32_t> TestServerMatchGame::FoldCosts() const {
    SeatMap<int32_t> costs;
    for (const auto& seat : seats) costs[seat.seat] = seat.foldCost;
    return costs;
}

void TestServerMatchGame::Start(double now) {
    phase = Phase::Playing;
    const auto& fee = settings.arena.feeCurrencyData;
    for (auto& seat : seats) {
        const bool gems = fee.CurrencyType == CurrencyType::Gem;
        // feePaid records that the wallet really took the fee, and Refund pays back only such
        // seats. A fee of 50 coins is the call (-50, 0), one of 50 gems (0, -50).
        seat.feePaid = fee.Amount > 0 && wallet &&
                       wallet(seat.player.userId, gems ? 0 : -fee.Amount, gems ? -fee.Amount : 0).has_value();
    }
    JoinedPlayerMessage joined;
    for (const auto& seat : seats) joined.players[seat.seat] = seat.player.userId;
    SendAll(ToNumber(M::OpCode_Server_JoinedPlayer), Codec::Encode(joined));
    StartGameSnapshot start{StartFields(), PlayerID::Player_One};
    SendAll(ToNumber(M::OpCode_Server_StartGame), Codec::Encode(start));
    OpenTurn(PlayerID::Player_One, true, now);
}

WaitForSelectMessage TestServerMatchGame::WaitFor(PlayerID seat) const {
    WaitForSelectMessage wait;
    wait.wait_player_id_to_select = seat;
    wait.horizontal_lines = horizontal;
    wait.vertical_lines = vertical;
    return wait;
}

// Every turn starts here, and the clock is restarted each time. With announce false, for a further
// move by the same seat, ChangeTurn is not sent but the player still gets a full turn and a new
// WaitForSelect.
void TestServerMatchGame::OpenTurn(PlayerID seat, bool announce, double now) {
    turn = seat;
    turnDeadline = now + settings.turnSeconds;
    // -1 means no bot move is due. Setting it on every turn also clears a time left over from a
    // bot whose turn ended otherwise.
    botMoveAt = At(seat).player.bot ? now + settings.botSeconds : -1;
    if (announce) {
        ChangeTurnMessage change;
        change.player_id = seat;
        SendAll(ToNumber(M::OpCode_Server_ChangeTurn), Codec::Encode(change));
    }
    SendAll(ToNumber(M::OpCode_Server_WaitForSelect), Codec::Encode(WaitFor(seat)));
}

// Passes the turn to the next active seat, wrapping round the table. With four seats, seat 3 to
// move and seat 4 out, the index goes 2, 3 (skipped), 0, and Player_One is next.
void TestServerMatchGame::NextTurn(double now) {
    // With fewer than two active seats there is nobody to pass to. Testing this first also ensures
    // that the loop below stops on an active seat.
    if (ActiveCount() < 2) {
        EndIfDecided(now);
        return;
    }
    const auto count = static_cast<int32_t>(seats.size());
    int32_t index = ToNumber(turn) - 1;
    for (int32_t step = 0; step < count; ++step) {
        index = (index + 1) % count;
        if (Active(seats[static_cast<size_t>(index)])) break;
    }
    OpenTurn(SeatNumber(static_cast<size_t>(index)), true, now);
}

void TestServerMatchGame::Received(const std::string& userId, int64_t opCode, const std::string& body, double now) {
    Seat* seat = SeatOf(userId);
    // Bots are never connected through a join of their own, and a player must have joined before
    // its messages count.
    if (!seat || !seat->connected || phase == Phase::Over) return;
    const auto code = FindMatchOpCode(opCode);
    if (!code) return;
    // Messages are decoded before any state is touched, here and in ShowHint, so a decoding error
    // can simply be dropped with the match as it was.
    try {
        switch (*code) {
            case M::OpCode_Client_WaitForSelectFinished: {
                auto move = Codec::Decode<WaitForSelectFinishedMessage>(body);
                // Only the seat whose turn it is moves, and only for itself.
                if (phase == Phase::Playing && Active(*seat) && seat->seat == turn && move.player_id == seat->seat) {
                    PlayLine(*seat, move.horizontal, move.x, move.y, now);
                }
                return;
            }
            case M::OpCode_Client_LeftMatch: GiveUp(*seat, now); return;
            case M::OpCode_Client_PrintBoard: {
                PrintBoardMessage print;
                print.print = PrintBoard();
                Send({userId}, ToNumber(M::OpCode_Server_PrintBoard), Codec::Encode(print));
                return;
            }
            case M::OpCode_Client_PurchaseHint: BuyHint(*seat); return;
            case M::OpCode_Client_CalculatedHint: ShowHint(*seat, body); return;
            case M::OpCode_Client_FoldTurn: Fold(*seat, now); return;
            // Echoed unchanged to the sender alone, in any phase before the end.
            case M::OpCode_Client_Test: Send({userId}, opCode, body); return;
            case M::OpCode_Relay_Start_Speak:
            case M::OpCode_Relay_Sticker:
            // The sender is not excluded, so it receives its own relayed message too.
            case M::OpCode_Relay_Chat: Send(Audience(), opCode, body, userId); return;
            // The speaker's id, filled in by the server: the client sends nothing.
            case M::OpCode_Relay_Finish_Speak: Send(Audience(), opCode, userId, userId); return;
            default: return;
        }
    } catch (const MatchMessageError&) {
        // A client's malformed message changes nothing, as on the real server.
    }
}

// Draws one line for a player or a bot. Messages go out as SelectLine, then on a capture
// CaptureBox and ScoreChanged, and last the next turn or the finish. The caller must have checked
// that it is this seat's turn.
void TestServerMatchGame::PlayLine(Seat& seat, bool isHorizontal, int32_t x, int32_t y, double now) {
    const int32_t n = settings.arena.boxCount;
    // Has to come before the grid is indexed, as x and y may come straight from a client.
    if (!MatchBoardShape::LineInside(n, isHorizontal, x, y)) return;
    auto& cell = (isHorizontal ? horizontal : vertical)[static_cast<size_t>(x)][static_cast<size_t>(y)];
    if (cell.is_connected) return;
    LineModel line(isHorizontal, x, y);
    // The grid is marked only after the controller has accepted the line, so a refused line leaves
    // both records unchanged.
    if (!controller.TryAddLine(line).first) return;
    cell = LineData{ToNumber(seat.seat), true};
    ++linesDrawn;
    // A hint bought for the board before this line no longer fits it, so each seat's unused hint
    // lapses, the mover's included.
    for (auto& s : seats) s.hintBought = false;
    SelectLineMessage drawn;
    drawn.player_id = seat.seat;
    drawn.x = x;
    drawn.y = y;
    drawn.horizontal = isHorizontal;
    lastLine = drawn;
    SendAll(ToNumber(M::OpCode_Server_SelectLine), Codec::Encode(drawn));

    // Comes after TryAddLine, so the controller already holds the line when it looks for closed
    // boxes.
    auto [closed, positions] = controller.CaptureBox(seat.seat, line);
    if (!closed || positions.empty()) {
        NextTurn(now);
        return;
    }
    CaptureBoxMessage capture;
    capture.player_id = seat.seat;
    capture.boxes.assign(static_cast<size_t>(n), std::vector<BoxData>(static_cast<size_t>(n)));
    for (int32_t bx = 0; bx < n; ++bx) {
        for (int32_t by = 0; by < n; ++by) capture.boxes[static_cast<size_t>(bx)][static_cast<size_t>(by)] = {{}, bx, by};
    }
    // Only the boxes this line closed carry an owner: the client draws every owned box of the
    // message for its seat.
    for (const auto& box : positions) {
        // The lasting grid collects owners over the whole match for snapshots and PrintBoard,
        // while the message grid is new for each capture.
        boxes[static_cast<size_t>(box.x)][static_cast<size_t>(box.y)].owner_player_id = seat.seat;
        capture.boxes[static_cast<size_t>(box.x)][static_cast<size_t>(box.y)].owner_player_id = seat.seat;
    }
    SendAll(ToNumber(M::OpCode_Server_CaptureBox), Codec::Encode(capture));
    ScoresMessage scores;
    scores.scores = Scores();
    scores.hint_cost = settings.hintCost;
    SendAll(ToNumber(M::OpCode_Server_ScoreChanged), Codec::Encode(scores));
    // Checked before another turn is opened, since a full board has no line left to wait for.
    if (controller.CapturedBoxCount() >= controller.MaxBoxCount()) {
        Finish();
        return;
    }
    OpenTurn(seat.seat, false, now);  // a closed box gives another move
}

std::pair<int32_t, int32_t> TestServerMatchGame::Balances(const std::string& userId) {
    auto balances = wallet ? wallet(userId, 0, 0) : std::nullopt;
    return balances.value_or(std::pair<int32_t, int32_t>{0, 0});
}

// Unlike a fold, a hint may be bought outside the player's own turn. The answer goes to the buyer
// alone and is sent on a refusal too, with is_purchased false and no board or balances.
void TestServerMatchGame::BuyHint(Seat& seat) {
    if (phase != Phase::Playing || !Active(seat)) return;
    PurchaseHintResultMessage result;
    auto paid = wallet ? wallet(seat.player.userId, 0, -settings.hintCost) : std::nullopt;
    result.is_purchased = paid.has_value();
    if (paid) {
        seat.hintBought = true;
        result.horizontal_lines = horizontal;
        result.vertical_lines = vertical;
        result.updated_wallet = {{"coins", paid->first}, {"gems", paid->second}};
    }
    Send({seat.player.userId}, ToNumber(M::OpCode_Server_PurchaseHintResult), Codec::Encode(result));
}

void TestServerMatchGame::ShowHint(Seat& seat, const std::string& body) {
    if (!seat.hintBought) return;
    // The client works out the hint and sends it here; the match checks only that it lies on the
    // board and then shows it to the whole audience.
    auto hint = Codec::Decode<HintMessage>(body);
    if (!MatchBoardShape::LineInside(settings.arena.boxCount, hint.horizontal, hint.x, hint.y)) return;
    // Spent only once the hint has passed the checks, so a malformed or out-of-range one leaves
    // the purchase usable.
    seat.hintBought = false;
    PurchasedHintMessage shown;
    shown.player_id = seat.seat;
    shown.x = hint.x;
    shown.y = hint.y;
    shown.horizontal = hint.horizontal;
    SendAll(ToNumber(M::OpCode_Server_PurchasedHint), Codec::Encode(shown));
}

void TestServerMatchGame::Fold(Seat& seat, double now) {
    if (phase != Phase::Playing || !Active(seat) || seat.seat != turn) return;
    // A free fold makes no payment and works without a wallet, reading the balances only for the
    // message. With a foldStep of 5 the price runs 0, 5, 10 gems, separately for each seat.
    auto paid = seat.foldCost == 0 ? std::optional(Balances(seat.player.userId))
                                   : (wallet ? wallet(seat.player.userId, 0, -seat.foldCost) : std::nullopt);
    if (!paid) return;
    // Raised before the message is filled, so that the costs sent out already show the price of
    // this seat's next fold.
    seat.foldCost += settings.foldStep;
    PurchasedFoldMessage fold;
    fold.player_fold_costs = FoldCosts();
    fold.folder_player = seat.seat;
    fold.updated_wallet = {{"coins", paid->first}, {"gems", paid->second}};
    SendAll(ToNumber(M::OpCode_Server_PurchasedFold), Codec::Encode(fold));
    NextTurn(now);
}

void TestServerMatchGame::GiveUp(Seat& seat, double now) {
    if (seat.left) return;
    seat.left = true;
    // Before the start, leaving is only recorded; JoinRefusal then keeps the player from coming
    // back.
    if (phase != Phase::Playing) return;
    OpponentLeftMessage left;
    left.left_user_id = seat.player.userId;
    SendAll(ToNumber(M::OpCode_Server_Opponent_Left), Codec::Encode(left), seat.player.userId);
    // Leaving out of turn, with at least two seats still in, does not disturb the current turn or
    // its clock.
    if (ActiveCount() < 2) {
        EndIfDecided(now);
    } else if (seat.seat == turn) {
        NextTurn(now);
    }
}

void TestServerMatchGame::Tick(double now) {
    // Fees are taken only in Start, so a match cancelled here has nothing to pay back.
    if (phase == Phase::WaitingForPlayers && now >= joinDeadline) {
        phase = Phase::Over;
        MatchCancelledMessage cancelled;
        SendAll(ToNumber(M::OpCode_Server_MatchCancelled), Codec::Encode(cancelled));
        return;
    }
    // Tested before the time limit, so a late Tick that passes both moments lets the bot draw
    // instead of costing it a heart.
    if (phase == Phase::Playing && botMoveAt >= 0 && now >= botMoveAt) {
        // Cleared before PlayLine, which may open another bot turn and set a new time; clearing it
        // afterwards would wipe that out. If the hint engine gives no line, the turn runs on to
        // its time limit.
        botMoveAt = -1;
        HintProcessor hints;
        if (hints.SetData(horizontal, vertical)) {
            const LineModel line = hints.GetHint();
            PlayLine(At(turn), line.horizontal, line.x, line.y, now);
        }
        return;
    }
    if (phase == Phase::Playing && now >= turnDeadline) TimeOut(now);
}

void TestServerMatchGame::TimeOut(double now) {
    Seat& seat = At(turn);
    seat.health -= 1;
    if (seat.health <= 0) {
        // Set before NextTurn, which would otherwise still count this seat and could hand it the
        // turn again. With 3 hearts this happens on the third timeout.
        seat.lost = true;
        LooserMessage looser;
        looser.looser_user_id = seat.player.userId;
        SendAll(ToNumber(M::OpCode_Server_LooserUser), Codec::Encode(looser));
    }
    NextTurn(now);
}

void TestServerMatchGame::EndIfDecided(double) {
    if (phase != Phase::Playing || ActiveCount() >= 2) return;
    // With a limit of 8, a match stopped at 7 closed boxes is refunded, while one stopped at 8 is
    // ranked and paid.
    if (controller.CapturedBoxCount() < settings.scoreLimit) {
        // The opponents gave up early: no result, the entry fee back. A player out of hearts
        // keeps its loss: no fee back, and no word of the refund over its own loss.
        phase = Phase::Over;
        Refund();
        ScoreLimitNotReachedMessage refund;
        std::vector<std::string> to;
        for (const auto& seat : seats) {
            // At most one seat is still active here, so this names the one who stayed.
            if (Active(seat)) refund.event_sender_player_id = seat.seat;
        }
        for (const auto& userId : Audience()) {
            const Seat* seat = SeatOf(userId);
            if (seat && !seat->lost) to.push_back(userId);
        }
        Send(std::move(to), ToNumber(M::OpCode_Server_ScoreLimitNotReached), Codec::Encode(refund));
        return;
    }
    Finish();
}

void TestServerMatchGame::Refund() {
    const auto& fee = settings.arena.feeCurrencyData;
    const bool gems = fee.CurrencyType == CurrencyType::Gem;
    for (auto& seat : seats) {
        // Players who gave up are paid back as well; only those out of hearts are not. Clearing
        // feePaid keeps a fee from being returned twice.
        if (seat.feePaid && !seat.lost && wallet) {
            (void)wallet(seat.player.userId, gems ? 0 : fee.Amount, gems ? fee.Amount : 0);
            seat.feePaid = false;
        }
    }
}

// Ranks the seats, pays them and then announces the result, so wallets and progress are up to date
// before FinishGame goes out.
void TestServerMatchGame::Finish() {
    phase = Phase::Over;
    const auto scores = Scores();
    nlohmann::ordered_json finish{{"event_sender_player_id", 1}};
    std::map<PlayerRank, std::vector<PlayerID>> ranking;
    if (settings.arena.arenaType == ArenaTypeEnum::Team && seats.size() == 4) {
        // Seats one and three against two and four, by their summed boxes.
        const int32_t odd = scores.at(PlayerID::Player_One) + scores.at(PlayerID::Player_Three);
        const int32_t even = scores.at(PlayerID::Player_Two) + scores.at(PlayerID::Player_Four);
        // 0 is a draw, 1 the odd seats, 2 the even ones. Boxes of 3, 4, 2 and 0 give 5 against 4,
        // so team 1 wins.
        finish["winner_team"] = odd == even ? 0 : (odd > even ? 1 : 2);
        using P = PlayerID;
        if (odd != even) {
            ranking[PlayerRank::Rank1] = odd > even ? std::vector{P::Player_One, P::Player_Three}
                                                    : std::vector{P::Player_Two, P::Player_Four};
            ranking[PlayerRank::Looser] = odd > even ? std::vector{P::Player_Two, P::Player_Four}
                                                     : std::vector{P::Player_One, P::Player_Three};
        } else {
            // On a draw all four hold the first rank; PayRewards is told of it separately so that
            // it splits the prize by teams and not by players.
            ranking[PlayerRank::Rank1] = {P::Player_One, P::Player_Two, P::Player_Three, P::Player_Four};
        }
    } else {
        // Players still in, by score: the best score first (several on a draw), then the next
        // best in a four-seat match, then the rest; those out of hearts lose, those who gave up
        // are listed as having left.
        std::vector<int32_t> distinct;
        // Only active seats set the scores to beat, so a high score left behind by someone who
        // quit does not push the others down.
        for (const auto& seat : seats) {
            if (Active(seat)) distinct.push_back(scores.at(seat.seat));
        }
        // Sorting through reverse iterators puts the highest score first, and unique needs equal
        // scores side by side. Four active seats with 5, 3, 5 and 1 give 5, 3, 1: seats one and
        // three share Rank1, seat two is Rank2 and seat four Looser.
        std::sort(distinct.rbegin(), distinct.rend());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (const auto& seat : seats) {
            PlayerRank rank = PlayerRank::Looser;
            // Tested first, so a player who ran out of hearts and then gave up is listed as having
            // left.
            if (seat.left) {
                rank = PlayerRank::Left;
            } else if (!seat.lost && !distinct.empty() && scores.at(seat.seat) == distinct[0]) {
                rank = PlayerRank::Rank1;
            } else if (!seat.lost && seats.size() == 4 && distinct.size() > 1 && scores.at(seat.seat) == distinct[1]) {
                rank = PlayerRank::Rank2;
            }
            ranking[rank].push_back(seat.seat);
        }
        nlohmann::ordered_json ranks = nlohmann::ordered_json::object();
        for (const auto& [rank, list] : ranking) ranks[std::to_string(static_cast<int32_t>(rank))] = Ids(list);
        finish["ranking"] = std::move(ranks);
    }
    // The contains test must come first, as only the team branch sets this key.
    const bool teamDraw = finish.contains("winner_team") && finish["winner_team"] == 0;
    PayRewards(ranking, teamDraw);
    finalRanking = ranking;
    SendAll(ToNumber(M::OpCode_Server_FinishGame), Codec::Dump(finish));
}

void TestServerMatchGame::PayRewards(const std::map<PlayerRank, std::vector<PlayerID>>& ranking, bool teamDraw) {
    const auto& arena = settings.arena;
    for (const auto& [rank, list] : ranking) {
        // A rank held by several players is shared: on the arena for teams a draw splits the
        // first place between the two teams, elsewhere among the players who hold it.
        const auto sharing = static_cast<int32_t>(teamDraw ? 2 : list.size());
        std::vector<VirtualCurrency> rewards;
        if (rank == PlayerRank::Rank1) {
            // Two winners of a team match are not a tie: each gets the full first prize.
            const bool shared = teamDraw || (arena.arenaType != ArenaTypeEnum::Team && list.size() >= 2);
            rewards = shared ? GameExtensions::GetRewardsDraws(arena.virtualCurrencyWinnerFirst, sharing)
                             : arena.virtualCurrencyWinnerFirst;
        } else if (rank == PlayerRank::Rank2) {
            rewards = list.size() >= 2 ? GameExtensions::GetRewardsDraws(arena.virtualCurrencyWinnerSecond, sharing)
                                       : arena.virtualCurrencyWinnerSecond;
        } else if (rank == PlayerRank::Looser) {
            // Not divided: each seat of this rank gets the whole amount. A seat ranked Left
            // matches no branch and gets no reward.
            rewards = arena.virtualCurrencyLooser;
        }
        for (PlayerID seat : list) {
            const auto& userId = At(seat).player.userId;
            int32_t xp = 0;
            for (const auto& reward : rewards) {
                if (reward.Type == CurrencyType::Coin && wallet) (void)wallet(userId, reward.Amount, 0);
                // Bots are paid through the wallet like anyone else, but their coins and
                // experience are not reported.
                if (reward.Type == CurrencyType::Coin && settings.onCoinsEarned && !At(seat).player.bot) {
                    settings.onCoinsEarned(userId, reward.Amount);
                }
                if (reward.Type == CurrencyType::Gem && wallet) (void)wallet(userId, 0, reward.Amount);
                if (reward.Type == CurrencyType::XP) xp += reward.Amount;
            }
            // Called once per player even when xp is 0, so that those who left or won nothing are
            // reported with their rank.
            if (progress && !At(seat).player.bot) progress(userId, xp, rank);
        }
    }
}

RejoinSnapshot TestServerMatchGame::Snapshot(PlayerID seat, double now) const {
    RejoinSnapshot snapshot;
    snapshot.your_player_id = seat;
    snapshot.rejoin_data = "rejoin";
    snapshot.start = StartFields();
    snapshot.arena_name = settings.arena.name;
    // Never negative: 2 seconds before the deadline gives 2, and a deadline already passed but not
    // yet handled by Tick gives 0.
    snapshot.turn_time_normal_remaining_second = static_cast<float>(std::max(0.0, turnDeadline - now));
    snapshot.captured_box_count = controller.CapturedBoxCount();
    snapshot.current_turn_player_id = turn;
    snapshot.turn_time_normal_sec = static_cast<int32_t>(std::lround(settings.turnSeconds));
    snapshot.horizontal_lines = horizontal;
    snapshot.vertical_lines = vertical;
    snapshot.boxes = boxes;
    snapshot.last_sent_select_line_message = lastLine;
    for (const auto& s : seats) {
        // A seat that lost its hearts and then gave up appears in both lists.
        if (s.left) snapshot.left_user_ids.push_back(s.player.userId);
        if (s.lost) snapshot.looser_user_ids.push_back(s.player.userId);
    }
    return snapshot;
}

// Draws the board as text with y growing upwards, so the highest row is printed first. Rows of
// dots alternate with rows of verticals and owners, 2n + 1 text lines in all, or 5 for n = 2.
std::string TestServerMatchGame::PrintBoard() const {
    const int32_t n = settings.arena.boxCount;
    std::string out;
    for (int32_t y = n; y >= 0; --y) {
        for (int32_t x = 0; x <= n; ++x) {
            out += '.';
            if (x < n) out += horizontal[static_cast<size_t>(x)][static_cast<size_t>(y)].is_connected ? "__" : "  ";
        }
        out += '\n';
        // No boxes lie below the lowest dots; stopping here also keeps y - 1 from going negative.
        if (y == 0) break;
        for (int32_t x = 0; x <= n; ++x) {
            out += vertical[static_cast<size_t>(x)][static_cast<size_t>(y - 1)].is_connected ? '|' : ' ';
            if (x < n) {
                const auto owner = ToNumber(boxes[static_cast<size_t>(x)][static_cast<size_t>(y - 1)].owner_player_id);
                // Both forms take two characters for a one-digit seat, the width of a horizontal
                // line, which keeps the columns aligned.
                out += owner == 0 ? "  " : " " + std::to_string(owner);
            }
        }
        out += '\n';
    }
    return out;
}
