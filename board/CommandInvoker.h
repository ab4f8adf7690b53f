#pragma once
// Pumps a game's command queue once per frame, in the main loop's Update phase, from set-up
// until the invoker goes. It holds the queue weakly: once the game has gone it pumps nothing.
#include <memory>

#include "board/CommandManager.h"
#include "engine/MainLoop.h"

class CommandInvoker {
public:
    CommandInvoker() = default;
    CommandInvoker(const CommandInvoker&) = delete;
    CommandInvoker& operator=(const CommandInvoker&) = delete;

    // Needs a main loop (MainLoop::Current()).
    void Setup(const std::shared_ptr<CommandManager>& manager);
    [[nodiscard]] bool IsStarted() const { return isStart; }

private:
    std::weak_ptr<CommandManager> commandManager;
    bool isStart = false;
    LoopHook pump;
};
