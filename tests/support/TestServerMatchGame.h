#pragma once
// The authoritative side of one online match, as the game server's match handler plays it: the
// seats, the board (the game's own rules), the turns with their time limit, hearts, scores,
// hint and fold purchases, leaving, rejoining, cancellation and the end with its ranking.
//
// It speaks the match protocol: every event it is given answers with the messages the server
// sends, handed to `send` in order. It keeps no clock and no thread: the caller gives it the time
// with every event and calls Tick as time passes. Not thread-safe; its owner serialises calls.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/GameController.h"
#include "match/ArenaItem.h"
#include "match/MatchMessages.h"
#include "match/PlayerRank.h"

struct TestMatchPlayer {
    std::string userId;
    ApiUser user;  // what the snapshots carry for the seat
    bool bot = false;  // a seat the server plays itself, with the hint engine's line
};

// One message from the match: to the listed users (in seat order), from a member when relayed.
struct TestMatchMessage {
    std::vector<std::string> to;
    int64_t opCode = 0;
    std::string body;
    std::string senderUserId;  // empty: sent by the match itself
};

struct TestMatchSettings {
    ArenaItem arena;
    double turnSeconds = 15;
    double joinSeconds = 20;  // players who have not all joined by then cancel the match
    int32_t hearts = 3;
    int32_t hintCost = 10;
    int32_t foldStep = 5;  // each fold of a seat raises its next fold by this much; the first is free
    // A match that ends by withdrawals before this many boxes are closed is refunded.
    int32_t scoreLimit = 8;
    double botSeconds = 1;  // how long a bot seat thinks before it draws its line
    // Told of the coins a player (not a bot) wins, as the server's earned-coins boards count them.
    std::function<void(const std::string& userId, int32_t coins)> onCoinsEarned;
};

// The player's wallet: adds the amounts when the balances stay at 0 or above and gives the new
// (coins, gems); none, with nothing changed, otherwise.
using TestMatchWallet =
    std::function<std::optional<std::pair<int32_t, int32_t>>(const std::string& userId, int32_t coins, int32_t gems)>;

// A finished match's result for one player: the experience it earned and its rank (the
// profile's experience, level and match counts follow it).
using TestMatchProgress = std::function<void(const std::string& userId, int32_t xp, PlayerRank rank)>;

class TestServerMatchGame {
public:
    enum class Phase { WaitingForPlayers, Playing, Over };
    struct Seat {
        PlayerID seat = PlayerID::Player_Unspecified;
        TestMatchPlayer player;
        int32_t health = 0;
        int32_t foldCost = 0;
        bool joined = false;     // has joined at least once
        bool connected = false;  // is in the match now
        bool left = false;       // gave the match up
        bool lost = false;       // lost all hearts
        bool hintBought = false;  // a bought hint waits for its line
        bool feePaid = false;
    };

    TestServerMatchGame(TestMatchSettings settings, std::vector<TestMatchPlayer> players, TestMatchWallet wallet,
                        std::function<void(TestMatchMessage)> send, double now);

    // Where a finished match's experience goes; without it only the wallet is paid.
    void SetProgress(TestMatchProgress progress) { this->progress = std::move(progress); }

    // Why the user may not join (the server's refusal), or "" when it may: a player who cannot
    // pay the entry fee is refused before it takes its seat.
    [[nodiscard]] std::string JoinRefusal(const std::string& userId) const;
    // After a join: the greeting (106), and the start once every seat is in; a rejoin gets the
    // whole match (101).
    void Joined(const std::string& userId, double now);
    // A member left the match (its socket closed, or it left after giving up).
    void Disconnected(const std::string& userId, double now);
    // A member's match data.
    void Received(const std::string& userId, int64_t opCode, const std::string& body, double now);
    void Tick(double now);

    [[nodiscard]] Phase CurrentPhase() const { return phase; }
    [[nodiscard]] const std::vector<Seat>& Seats() const { return seats; }
    [[nodiscard]] PlayerID Turn() const { return turn; }
    [[nodiscard]] const ArenaItem& Arena() const { return settings.arena; }
    // The rejoin snapshot for a seat, as it would be sent now.
    [[nodiscard]] RejoinSnapshot Snapshot(PlayerID seat, double now) const;
    // Every line of the board drawn so far, in order.
    [[nodiscard]] int32_t LinesDrawn() const { return linesDrawn; }
    [[nodiscard]] int32_t CapturedBoxes() const { return controller.CapturedBoxCount(); }
    // The seats by rank once the match has finished with a result (empty otherwise).
    [[nodiscard]] const std::map<PlayerRank, std::vector<PlayerID>>& FinalRanking() const { return finalRanking; }

private:
    [[nodiscard]] bool CanPayFee(const std::string& userId) const;
    Seat* SeatOf(const std::string& userId);
    const Seat* SeatOf(const std::string& userId) const;
    Seat& At(PlayerID seat) { return seats[static_cast<size_t>(ToNumber(seat) - 1)]; }
    [[nodiscard]] bool Active(const Seat& seat) const { return !seat.left && !seat.lost; }
    [[nodiscard]] int32_t ActiveCount() const;
    [[nodiscard]] std::vector<std::string> Audience(const std::string& except = {}) const;
    [[nodiscard]] std::vector<std::string> Ids(const std::vector<PlayerID>& seats) const;
    void Send(std::vector<std::string> to, int64_t opCode, std::string body, std::string sender = {});
    void SendAll(int64_t opCode, std::string body, const std::string& except = {});

    void Start(double now);
    void OpenTurn(PlayerID seat, bool announce, double now);
    void NextTurn(double now);
    void PlayLine(Seat& seat, bool horizontal, int32_t x, int32_t y, double now);
    void BuyHint(Seat& seat);
    void ShowHint(Seat& seat, const std::string& body);
    void Fold(Seat& seat, double now);
    void GiveUp(Seat& seat, double now);
    void TimeOut(double now);
    void EndIfDecided(double now);
    void Finish();
    // What each seat of the ranking is paid: the arena's reward of its rank, a shared rank's
    // share of it, as the result screen shows it.
    void PayRewards(const std::map<PlayerRank, std::vector<PlayerID>>& ranking, bool teamDraw);
    void Refund();
    [[nodiscard]] std::pair<int32_t, int32_t> Balances(const std::string& userId);
    [[nodiscard]] SeatMap<int32_t> Scores() const;
    [[nodiscard]] SeatMap<int32_t> FoldCosts() const;
    [[nodiscard]] StartGameMessage StartFields() const;
    [[nodiscard]] WaitForSelectMessage WaitFor(PlayerID seat) const;
    [[nodiscard]] std::string PrintBoard() const;

    TestMatchSettings settings;
    TestMatchWallet wallet;
    TestMatchProgress progress;
    std::function<void(TestMatchMessage)> send;
    std::vector<Seat> seats;  // seat i + 1
    GameController controller;
    LineDataGrid horizontal;
    LineDataGrid vertical;
    BoxDataGrid boxes;
    Phase phase = Phase::WaitingForPlayers;
    PlayerID turn = PlayerID::Player_Unspecified;
    double joinDeadline = 0;
    double turnDeadline = 0;
    double botMoveAt = -1;  // when the bot whose turn it is draws its line
    int32_t linesDrawn = 0;
    std::optional<SelectLineMessage> lastLine;
    std::map<PlayerRank, std::vector<PlayerID>> finalRanking;
};
