#pragma once
// Runs a main loop's frames until a task has finished and gives its result (rethrowing its
// error); a task still running after `frames` fails the test.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/MainLoop.h"
#include "engine/Task.h"

template <typename T>
T AwaitOnLoop(MainLoop& loop, Task<T> task, int64_t frames = 400000) {
    EXPECT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, frames)) << "the task did not finish";
    return task.GetResult();
}
