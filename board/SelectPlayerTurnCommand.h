/*
 * Declares the turn command, whose number, text form and exposed record all come from the one
 * `data` member.
 */
#pragma once
// Shows whose turn it is.
#include "board/GameCommand.h"
#include "board/PlayerID.h"

class SelectPlayerTurnCommand final : public GameCommand<SelectPlayerTurnCommandData> {
public:
    SelectPlayerTurnCommand(GameModel& gameModel, int32_t number, PlayerID seat);

    void Execute() override;
    [[nodiscard]] std::string Name() const override { return "SelectPlayerTurn"; }
    [[nodiscard]] int32_t Number() const override { return data.commandNumber; }
    void SetNumber(int32_t number) override { data.commandNumber = number; }
    [[nodiscard]] std::string ToString() const { return data.ToJsonText(); }

protected:
    // Points into the command itself, so it must not be used after the command is destroyed.
    [[nodiscard]] const CommandData* DataRecord() const override { return &data; }
};
