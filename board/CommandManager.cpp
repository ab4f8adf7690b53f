/*
 * Runs queued commands strictly one after another, moving each from the waiting queue to the
 * history as it starts.
 */
#include "board/CommandManager.h"

#include "board/EmptyCommand.h"

void CommandManager::AddCommand(std::shared_ptr<ICommand> command) {
    if (command) commands.push_back(std::move(command));
}

void CommandManager::AddCommands(std::deque<std::shared_ptr<ICommand>> more) {
    for (auto& command : more) AddCommand(std::move(command));
}

void CommandManager::HandleCommands() {
    if (commands.empty()) return;
    // Only the newest entry is tested, so one unfinished command holds back the rest.
    if (!commandHistory.empty() && !commandHistory.back()->IsFinished()) return;
    auto next = std::move(commands.front());
    commands.pop_front();
    // Recorded before Execute, so code run by the command already finds it in the history.
    commandHistory.push_back(next);
    next->Execute();
}

ICommand& CommandManager::GetLastCommand() {
    for (auto it = commandHistory.rbegin(); it != commandHistory.rend(); ++it) {
        if (!dynamic_cast<EmptyCommand*>(it->get())) return **it;
    }
    noCommand = NullCommand();
    return noCommand;
}
