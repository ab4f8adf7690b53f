#pragma once
// The progression path on the test server: the chests' configuration, a check that writes the
// player's record (Rewards/progression) with every chest at or below the player's level, and a
// claim that credits a reached chest once and refuses a claimed or unreached one.
#include <string>

#include <nlohmann/json.hpp>

class TestServer;

class TestServerProgression {
public:
    // `config`: the reply of "progression_config_get", reward name to its chest.
    TestServerProgression(TestServer& server, nlohmann::ordered_json config);
    void InstallRpcs();

    // The player's record as the server holds it; an empty object without one.
    [[nodiscard]] nlohmann::ordered_json Record(const std::string& userId) const;

private:
    TestServer& server;
    nlohmann::ordered_json config;
};
