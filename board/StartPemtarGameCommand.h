/*
 * Declares the start command, which adds no data of its own to the plain command record; its
 * number is read from and written to that record.
 */
#pragma once
// Shows the start of the game.
#include "board/GameCommand.h"

class StartPemtarGameCommand final : public GameCommand<CommandData> {
public:
    StartPemtarGameCommand(GameModel& gameModel, int32_t number);

    void Execute() override;
    [[nodiscard]] std::string Name() const override { return "StartPemtarGameCommand"; }
    [[nodiscard]] int32_t Number() const override { return data.commandNumber; }
    void SetNumber(int32_t number) override { data.commandNumber = number; }
};
