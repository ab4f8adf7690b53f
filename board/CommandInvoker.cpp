/*
 * Runs a command queue from the main loop's Update phase.
 */
#include "board/CommandInvoker.h"

void CommandInvoker::Setup(const std::shared_ptr<CommandManager>& manager) {
    commandManager = manager;
    isStart = true;
    pump = MainLoop::Require().AddHook(LoopPhase::Update, [this] {
        // The lock keeps the queue alive until the call returns.
        if (auto queue = commandManager.lock()) queue->HandleCommands();
    });
}
