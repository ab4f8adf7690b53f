#pragma once
// The command that stands for "no command": it does nothing and never finishes.
#include "board/BasicCommand.h"

class NullCommand final : public BasicCommand {
public:
    void Execute() override {}
    void Redo() override {}
    void Undo() override {}
    [[nodiscard]] std::string Name() const override { return "Null"; }
    [[nodiscard]] int32_t Number() const override { return 0; }
    void SetNumber(int32_t) override {}

protected:
    [[nodiscard]] const CommandData* DataRecord() const override { return nullptr; }
};
