#pragma once
// A command with no step: it finishes, completion included, as soon as it runs.
#include "board/BasicCommand.h"

class EmptyCommand final : public BasicCommand {
public:
    EmptyCommand() : data("EmptyCommand", -1) {}

    void Execute() override { Finish(); }
    void Redo() override {}
    void Undo() override {}
    [[nodiscard]] std::string Name() const override { return "EmptyCommand"; }
    [[nodiscard]] int32_t Number() const override { return data.commandNumber; }
    void SetNumber(int32_t number) override { data.commandNumber = number; }
    [[nodiscard]] std::string ToString() const { return data.ToJsonText(); }

protected:
    [[nodiscard]] const CommandData* DataRecord() const override { return &data; }

private:
    CommandData data;
};
