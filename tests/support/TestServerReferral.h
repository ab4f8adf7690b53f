#pragma once
// The referral programme on the test server. A player's code is the player's username.
//   - "referral_enter_code" links the newcomer to the code's owner once (the newcomer's metadata
//     "inviterUserID"), grants the newcomer "reward_invited", adds the newcomer to the inviter's
//     Referral/invited_players and sends the inviter a notice of code 1001 with the newcomer as
//     its sender; a code of nobody, the player's own code or a second code is refused;
//   - "referral_check_invited_players" writes each invited player's progression from the level
//     in their metadata;
//   - "referral_check_progression_reward" turns each reward row an invited player has reached
//     into an unclaimed record of Referral/rewards and a notice of code 1002, once per player
//     and row (row 2's name by the count of invited players with records, as the client reads it);
//   - "claim_claimable_reward" credits a record's configured coins and gems once and refuses a
//     claimed, unknown or foreign reward;
//   - "referral_rewards_config_list_items" answers the configuration given.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

class TestServer;
class TestServerRealtime;

class TestServerReferral {
public:
    static constexpr int32_t kInvitedCode = 1001;
    static constexpr int32_t kRewardCode = 1002;

    // `config`: the configuration's reply, reward name to {"type", "reward": {"coins", "gems"}}.
    TestServerReferral(TestServer& server, TestServerRealtime& realtime, nlohmann::ordered_json config);
    void InstallRpcs();

    // The inviter's stored records; an empty object without one.
    [[nodiscard]] nlohmann::ordered_json InvitedPlayers(const std::string& inviterId) const;
    [[nodiscard]] nlohmann::ordered_json Rewards(const std::string& inviterId) const;
    // Sets a player's level in their metadata (the checks read it).
    void SetLevel(const std::string& userId, int32_t level);

    // The local game server's fixture configuration: every reward name of the path.
    [[nodiscard]] static nlohmann::ordered_json DefaultConfig();

private:
    TestServer& server;
    TestServerRealtime& realtime;
    nlohmann::ordered_json config;
};
