#pragma once
// The command queue of a game: commands wait first-in first-out and run one at a time; the
// history keeps every command started, in order, for the whole game.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "board/ICommand.h"
#include "board/NullCommand.h"

class CommandManager {
public:
    CommandManager() = default;
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    void AddCommand(std::shared_ptr<ICommand> command);
    void AddCommands(std::deque<std::shared_ptr<ICommand>> commands);
    // Starts the next command when the queue has one and the last one started has finished.
    void HandleCommands();

    [[nodiscard]] int32_t CommandsCount() const { return static_cast<int32_t>(commands.size()); }
    // The latest command started that is not an EmptyCommand; a NullCommand when none.
    [[nodiscard]] ICommand& GetLastCommand();
    // The next command number; each call takes one.
    int32_t GetCommandNumber() { return commandNumber++; }

    [[nodiscard]] const std::vector<std::shared_ptr<ICommand>>& History() const { return commandHistory; }

private:
    std::deque<std::shared_ptr<ICommand>> commands;
    // The only owner of a started command: done actions and pick handlers hold it weakly.
    std::vector<std::shared_ptr<ICommand>> commandHistory;
    int32_t commandNumber = 0;
    NullCommand noCommand;
};
