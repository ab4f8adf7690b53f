// The framework's tests run against the real later subsystems (the game-server facade above
// all), which framework core reaches only through the composition root's wiring: every test of
// this binary has it installed, as the game has.
#include "app/ClientComposition.h"

namespace {
[[maybe_unused]] const bool wired = (InstallClientWiring(), true);
}  // namespace
