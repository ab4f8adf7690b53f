#pragma once
// A step of a game on the phone. The command queue runs one command at a time and starts the
// next only once this one reports finished.
#include <cstdint>
#include <functional>
#include <string>

class ICommand {
public:
    virtual ~ICommand() = default;

    [[nodiscard]] virtual std::string Name() const = 0;
    [[nodiscard]] virtual bool IsFinished() const = 0;
    // The action to run when the command finishes; replaces an earlier one.
    virtual void RegisterOnComplete(std::function<void()> action) = 0;
    virtual void SetNumber(int32_t number) = 0;
    virtual void Execute() = 0;
    virtual void Redo() = 0;
    virtual void Undo() = 0;
};
