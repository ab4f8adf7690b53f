#pragma once
// The procedures the login calls on the socket, in its order (the section fetchers' ids up to
// the main screen's own set-up); the login tests check it and the login benchmark replays it.
#include <string>
#include <vector>

inline const std::vector<std::string> kLoginProcedureOrder{
    "time_unix", "get_game_config", "ad_config_get", "arena_data_config_get", "level_xp_list_items",
    "inventory_list_items", "economy_shop_list_items", "economy_inventory_list_items", "economy_offer_list_items",
    "group_config_get", "referral_rewards_config_list_items",
    "referral_check_invited_players", "referral_check_progression_reward", "lucky_wheel_config_get", "daily_login_reward_config_get",
    "video_tutorial_reward_config_get", "progression_config_get", "progression_check",
    "email_get_verification_data_config", "mmr_config_get", "developer_announcement_data_get",
    "cash_reward_quests_get", "cash_reward_chest_config_get", "cash_reward_phone_number_requests_get",
};
