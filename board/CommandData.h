#pragma once
// The data records of the game commands: a name and a number, and per command the seat and
// what the step shows. The seat field is spelled per record as the logs have always written it.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BoxPosition.h"
#include "board/LineModel.h"

struct CommandData {
    std::string commandName;
    int32_t commandNumber = 0;

    CommandData() = default;
    CommandData(std::string name, int32_t number) : commandName(std::move(name)), commandNumber(number) {}
    virtual ~CommandData() = default;
    CommandData(const CommandData&) = default;
    CommandData& operator=(const CommandData&) = default;

    // The record as the log writes it, seats as numbers.
    [[nodiscard]] virtual nlohmann::ordered_json ToJson() const;
    [[nodiscard]] std::string ToJsonText() const { return ToJson().dump(); }
};

// The records whose only field is the seat, named playerId.
struct SeatCommandData : CommandData {
    int32_t playerId = 0;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

struct SelectPlayerTurnCommandData : SeatCommandData {};
struct WaitForSelectCommandData : SeatCommandData {};

struct SelectLineCommandData : CommandData {
    int32_t PlayerID = 0;
    LineModel line;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

struct CaptureBoxCommandData : CommandData {
    int32_t playerID = 0;
    std::vector<BoxPosition> boxList;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

// playerId is the winner, 0 for a draw.
struct FinishGameCommandData : SeatCommandData {};
