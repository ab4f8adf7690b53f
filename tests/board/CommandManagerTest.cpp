/*
 * Exercises the board's command queue in two ways: tests call HandleCommands by hand, or a
 * CommandInvoker drains the queue while a MainLoop runs frames. Commands start in the order they
 * were added, at most one per pass, and a started command holds back the next until it has
 * finished. ProbeCommand leaves that moment to the test, while EmptyCommand finishes inside its
 * own Execute, so the two show a blocked queue and a free-running one.
 */
#include "board/CommandManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/CommandInvoker.h"
#include "board/EmptyCommand.h"
#include "engine/MainLoop.h"

namespace {

// A command whose step the test finishes by hand.
class ProbeCommand final : public BasicCommand {
public:
    // Holds a reference to the caller's list, not a copy, so the list must outlive every command
    // that may still execute.
    ProbeCommand(std::string name, std::vector<std::string>& started) : name(std::move(name)), started(started) {}
    // Records the start and returns without calling Finish, so the manager treats the command as
    // running until the test finishes it.
    void Execute() override { started.push_back(name); }
    [[nodiscard]] std::string Name() const override { return name; }

private:
    std::string name;
    std::vector<std::string>& started;
};

TEST(CommandManagerTest, ACommandStartsOnlyAfterTheOneBeforeItFinished) {
    std::vector<std::string> started;
    CommandManager manager;
    auto first = std::make_shared<ProbeCommand>("first", started);
    auto second = std::make_shared<ProbeCommand>("second", started);
    manager.AddCommand(first);
    manager.AddCommand(second);
    EXPECT_EQ(manager.CommandsCount(), 2);
    EXPECT_TRUE(started.empty());

    manager.HandleCommands();
    // This second pass finds "first" still unfinished and starts nothing.
    manager.HandleCommands();
    EXPECT_EQ(started, (std::vector<std::string>{"first"}));
    EXPECT_EQ(manager.CommandsCount(), 1);

    first->Finish();
    manager.HandleCommands();
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second"}));
    // A command leaves the count when it starts, not when it finishes: "second" is still running
    // here, yet the count is 0 and the history already holds both.
    EXPECT_EQ(manager.CommandsCount(), 0);
    EXPECT_EQ(manager.History().size(), 2u);
}

TEST(CommandManagerTest, ThePumpStartsAtMostOneCommandPerFrame) {
    MainLoop loop(std::make_unique<VirtualClock>());
    auto manager = std::make_shared<CommandManager>();
    int completions = 0;
    std::deque<std::shared_ptr<ICommand>> batch;
    for (int i = 0; i < 3; ++i) {
        auto command = std::make_shared<EmptyCommand>();
        // The callback fires inside Execute, so the counter rises in the very frame that starts
        // the command: 1, 2, 3 for the three frames.
        command->RegisterOnComplete([&] { ++completions; });
        batch.push_back(command);
    }
    manager->AddCommands(std::move(batch));
    CommandInvoker invoker;
    invoker.Setup(manager);
    for (int frame = 1; frame <= 3; ++frame) {
        loop.RunFrame();
        EXPECT_EQ(completions, frame);
    }
    // A pump that outlives its game pumps nothing.
    manager.reset();
    loop.RunFrame();
    EXPECT_TRUE(invoker.IsStarted());
}

TEST(CommandManagerTest, TheLastCommandSkipsEmptyOnesAndIsNullWhenThereIsNone) {
    std::vector<std::string> started;
    CommandManager manager;
    EXPECT_EQ(manager.GetLastCommand().Name(), "Null");

    manager.AddCommand(std::make_shared<EmptyCommand>());
    manager.HandleCommands();
    // A reference cast throws std::bad_cast on a mismatch, so even the "Null" command has to be a
    // BasicCommand.
    auto& none = dynamic_cast<BasicCommand&>(manager.GetLastCommand());
    EXPECT_EQ(none.Name(), "Null");
    EXPECT_EQ(none.Number(), 0);
    EXPECT_EQ(none.GetData<CommandData>(), nullptr);

    manager.AddCommand(std::make_shared<ProbeCommand>("probe", started));
    manager.AddCommand(std::make_shared<EmptyCommand>());
    manager.HandleCommands();
    manager.HandleCommands();  // the probe never finishes, so the empty command waits
    EXPECT_EQ(manager.GetLastCommand().Name(), "probe");
}

TEST(CommandManagerTest, AnEmptyCommandCompletesInsideExecute) {
    EmptyCommand command;
    bool completed = false;
    command.RegisterOnComplete([&] { completed = true; });
    command.Execute();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(command.IsFinished());
    EXPECT_EQ(command.Number(), -1);
    ASSERT_NE(command.GetData<CommandData>(), nullptr);
    EXPECT_EQ(command.GetData<CommandData>()->commandName, "EmptyCommand");
    // Asking for a data type the command does not hold gives null.
    EXPECT_EQ(command.GetData<SelectLineCommandData>(), nullptr);
    EXPECT_EQ(command.ToString(), R"({"commandName":"EmptyCommand","commandNumber":-1})");
}

TEST(CommandManagerTest, CommandNumbersCountUpFromZero) {
    CommandManager manager;
    EXPECT_EQ(manager.GetCommandNumber(), 0);
    EXPECT_EQ(manager.GetCommandNumber(), 1);
    EXPECT_EQ(manager.GetCommandNumber(), 2);
}

}  // namespace
