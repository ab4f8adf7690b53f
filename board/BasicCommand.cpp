/*
 * Ends a command, either directly or through a callback handed out to the view.
 */
#include "board/BasicCommand.h"

#include "framework/core/GlobalLogger.h"

void BasicCommand::Finish() {
    // Set before the completion runs, so the completion already sees a finished command.
    isFinished = true;
    if (onComplete) onComplete();
}

std::function<void()> BasicCommand::DoneAction() {
    return [weak = weak_from_this()] {
        auto command = weak.lock();
        if (!command) return;
        if (command->IsFinished()) {
            GlobalLogger::LogWarning("A command's step was reported done twice; the second report is ignored");
            return;
        }
        command->Finish();
    };
}
