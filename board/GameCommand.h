#pragma once
// What the six game commands share: the game model they act on and their data record, logged
// as JSON when the command is made.
#include <string>

#include "board/BasicCommand.h"
#include "board/PlayerID.h"
#include "framework/core/GlobalLogger.h"

class GameModel;

// The data record of a command whose only value is a seat.
template <typename Data>
[[nodiscard]] Data SeatRecord(PlayerID seat) {
    Data record;
    record.playerId = ToNumber(seat);
    return record;
}

template <typename Data>
class GameCommand : public BasicCommand {
protected:
    GameCommand(GameModel& gameModel, std::string name, int32_t number, Data record)
        : gameModel(gameModel), data(std::move(record)) {
        data.commandName = std::move(name);
        data.commandNumber = number;
        GlobalLogger::Log(data.ToJsonText());
    }

    // Commands live in their model's queue, so the model outlives them.
    GameModel& gameModel;
    Data data;
};
