#pragma once
// What the client knows of the running online match, built only from the server's messages, and
// the checks that hold every message to that match before anything is indexed with it: a seat
// must be one of the match's seats, a line or box one of its board, a grid the board's shape,
// an arena one the client knows. A message that fails is refused with a warning and changes
// nothing; the match goes on with the next one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/BoxPosition.h"
#include "match/ArenaItem.h"
#include "match/MatchMessageReader.h"

class OnlineMatchState {
public:
    // `arenas` is the arena cache, read at each look-up; it must outlive this object.
    explicit OnlineMatchState(const std::map<std::string, ArenaItem>& arenas) : arenas(&arenas) {}

    // Applies one read message. False, with a warning, when the message is refused here or was
    // refused by the reader; true for the messages the match only logs.
    bool Apply(const ReceivedMatchMessage& message);

    [[nodiscard]] PlayerID SelfPlayerID() const { return selfPlayerID; }
    [[nodiscard]] const ArenaItem* Arena() const { return arena ? &*arena : nullptr; }
    [[nodiscard]] int32_t PlayerNumber() const { return playerNumber; }
    [[nodiscard]] const SeatMap<std::string>& Players() const { return players; }
    [[nodiscard]] const SeatMap<ApiUser>& Users() const { return users; }
    [[nodiscard]] const SeatMap<int32_t>& Scores() const { return scores; }
    [[nodiscard]] const SeatMap<int32_t>& Health() const { return health; }
    [[nodiscard]] const SeatMap<int32_t>& FoldCosts() const { return foldCosts; }
    [[nodiscard]] int32_t HintCost() const { return hintCost; }
    [[nodiscard]] PlayerID Turn() const { return turn; }
    // The seat the server waits for, none once its line is drawn.
    [[nodiscard]] PlayerID Waiting() const { return waiting; }
    [[nodiscard]] const LineDataGrid& HorizontalLines() const { return horizontal; }
    [[nodiscard]] const LineDataGrid& VerticalLines() const { return vertical; }
    [[nodiscard]] const BoxDataGrid& Boxes() const { return boxes; }
    // The boxes the last capture message closed: on the board and not closed before.
    [[nodiscard]] const std::vector<BoxPosition>& CapturedBoxes() const { return captured; }
    [[nodiscard]] bool Started() const { return started; }
    [[nodiscard]] const std::optional<FinishGameMessage>& Finish() const { return finish; }
    // How the match ended for this client, the first of: finished (112), cancelled (116),
    // refunded (121) or lost (118 for the own user); none while it runs.
    [[nodiscard]] std::optional<MatchOpCodes> Ending() const { return ending; }
    [[nodiscard]] const std::vector<std::string>& LeftUserIds() const { return leftUserIds; }
    [[nodiscard]] const std::vector<std::string>& LooserUserIds() const { return looserUserIds; }
    [[nodiscard]] int32_t RefusedCount() const { return refused; }
    // The own user id, for telling the own loss from another's.
    void SetSelfUserId(std::string id) { selfUserId = std::move(id); }

private:
    bool Refuse(const ReceivedMatchMessage& message, const std::string& why);
    bool RefuseSecondEnding(const ReceivedMatchMessage& message);
    [[nodiscard]] std::string CheckSeat(PlayerID seat, bool noneAllowed) const;
    [[nodiscard]] std::string CheckSeats(const std::vector<PlayerID>& seats) const;
    [[nodiscard]] std::string CheckLine(int32_t x, int32_t y, bool horizontal) const;
    [[nodiscard]] std::string UseArena(const std::string& name);
    void ApplyStart(const StartGameMessage& start);

    const std::map<std::string, ArenaItem>* arenas;
    std::string selfUserId;
    PlayerID selfPlayerID = PlayerID::Player_Unspecified;
    std::optional<ArenaItem> arena;
    int32_t playerNumber = 0;
    int32_t turnTimeNormalSec = 15;
    SeatMap<std::string> players;
    SeatMap<ApiUser> users;
    SeatMap<int32_t> scores;
    SeatMap<int32_t> health;
    SeatMap<int32_t> foldCosts;
    int32_t hintCost = 0;
    PlayerID turn = PlayerID::Player_Unspecified;
    PlayerID waiting = PlayerID::Player_Unspecified;
    LineDataGrid horizontal;
    LineDataGrid vertical;
    BoxDataGrid boxes;
    std::vector<BoxPosition> captured;
    bool started = false;
    std::optional<FinishGameMessage> finish;
    std::optional<MatchOpCodes> ending;
    std::vector<std::string> leftUserIds;
    std::vector<std::string> looserUserIds;
    int32_t refused = 0;
};
