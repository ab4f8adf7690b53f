#pragma once
// The base of every command: the completion and the finished flag. The operations a command
// does not support throw NotImplementedError; the queue uses only RegisterOnComplete,
// IsFinished and Execute.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "board/CommandData.h"
#include "board/ICommand.h"

class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& operation) : std::logic_error(operation + " is not supported") {}
};

class BasicCommand : public ICommand, public std::enable_shared_from_this<BasicCommand> {
public:
    void Execute() override = 0;
    void Redo() override { throw NotImplementedError("Redo"); }
    void Undo() override { throw NotImplementedError("Undo"); }
    [[nodiscard]] std::string Name() const override { throw NotImplementedError("Name"); }
    [[nodiscard]] virtual int32_t Number() const { throw NotImplementedError("Number"); }
    void SetNumber(int32_t) override { throw NotImplementedError("SetNumber"); }
    [[nodiscard]] virtual int32_t GetPlayerID() const { throw NotImplementedError("GetPlayerID"); }

    // The command's data record when it is a T, else null.
    template <typename T>
    [[nodiscard]] const T* GetData() const {
        return dynamic_cast<const T*>(DataRecord());
    }

    void RegisterOnComplete(std::function<void()> action) override { onComplete = std::move(action); }
    [[nodiscard]] bool IsFinished() const override { return isFinished; }

    // Marks the command finished, then runs the completion.
    void Finish();
    // Marks the command finished without running the completion.
    void FinishWithNoOnComplete() { isFinished = true; }

protected:
    // What GetData reads; commands without a readable record throw.
    [[nodiscard]] virtual const CommandData* DataRecord() const { throw NotImplementedError("GetData"); }

    // The done action handed to the view side. It holds the command weakly, so a view that
    // calls it after the game has gone does nothing, and it finishes the command once: a
    // second call is logged and ignored, since it would queue the next step twice.
    [[nodiscard]] std::function<void()> DoneAction();

private:
    std::function<void()> onComplete;
    bool isFinished = false;
};
