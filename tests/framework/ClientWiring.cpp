// The framework's tests run against the real later subsystems (the game-server facade above
// all), which framework core reaches only through the composition root's wiring: every test of
// this binary has it installed, as the game has.
//
// It is installed when the tests start, not while the program's statics are made: the wiring
// copies names held in other files' statics (the login's procedure ids among them), which are
// not made yet then and would be copied empty.
#include <gtest/gtest.h>

#include "app/ClientComposition.h"

namespace {

class ClientWiringEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallClientWiring(); }
};

[[maybe_unused]] auto* const wiring = ::testing::AddGlobalTestEnvironment(new ClientWiringEnvironment);

}  // namespace
