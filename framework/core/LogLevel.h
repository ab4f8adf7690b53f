#pragma once
// The logging threshold. The numbers are stored in the build configuration, so they are fixed.
#include <cstdint>

enum class LogLevel : int32_t { Disabled = 0, Log = 1, Dev = 2, Warning = 3, Error = 4 };
