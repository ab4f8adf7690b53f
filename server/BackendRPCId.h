/*
 * Holds one text constant per server procedure and a table that lists them all with their names.
 * Code that calls one procedure can name its constant directly; code that goes through the whole
 * set takes the array from All(), which is built on its first call and shared from then on. The
 * constants, the count and the table are kept in step by hand, so a new procedure needs an edit in
 * three places. Nothing here sends a request or checks an id.
 */
#pragma once
// The server procedures the game calls, by the names the program uses for them. The values are
// the server's procedure ids and are sent exactly as written (lower case, underscores).
#include <array>
#include <string>
#include <string_view>
#include <utility>

// Needs no instance, since every member is static. The constants are inline, so all sources that
// include the header share one string object per id. They are std::string objects that may be
// built during start-up, so a global elsewhere that reads them in its own initializer depends on
// the order of initialization.
struct BackendRPCId {
    // Easily confused with RPCIdListStoreItemsInventory: this id begins with "inventory_", that
    // one with "economy_inventory_". Both are plain strings, so a swap compiles and shows only
    // when the call is made.
    static inline const std::string RPCIdListInventoryItems = "inventory_list_items";
    static inline const std::string RPCIdSetCurrentCosmetic = "inventory_set_current_cosmetic";
    // The three store listings are separate procedures that differ in the middle word of the id:
    // shop, inventory and offer. The section is chosen by picking the constant.
    static inline const std::string RPCIdListStoreItemsShop = "economy_shop_list_items";
    static inline const std::string RPCIdListStoreItemsInventory = "economy_inventory_list_items";
    static inline const std::string RPCIdListStoreItemsOffer = "economy_offer_list_items";
    // Not the same procedure as RPCIdPurchaseShopItem below, whose id has no "economy_" prefix.
    static inline const std::string RPCIdBuyStoreItem = "economy_buy_item";
    // Here the verb stands at the end of the id, while RPCIdGetGameConfig has it in front. An id
    // therefore cannot be worked out from the constant's name and has to be looked up here.
    static inline const std::string RPCIdGetArenaDataConfig = "arena_data_config_get";
    static inline const std::string RPCIdLevelXPItems = "level_xp_list_items";
    static inline const std::string RPCIdPurchaseShopItem = "purchase_shop_item";
    static inline const std::string RPCIdUpdateSelfMetadata = "update_self_metadata";
    static inline const std::string RPCIdGetGameConfig = "get_game_config";
    // Separate from RPCIdClaimDailyLoginReward near the end of the list: this id is
    // "claim_daily_reward", that one "daily_login_reward_claim".
    static inline const std::string RPCIdClaimDailyReward = "claim_daily_reward";
    static inline const std::string RPCIdChangeDisplayName = "change_display_name";
    // A third word order, with the verb after the subject: "email_get_" and then the rest.
    static inline const std::string RPCIdGetEmailVerificationDataConfig = "email_get_verification_data_config";
    static inline const std::string RPCIdTimeUnix = "time_unix";
    static inline const std::string RPCIdLeaderboardRewardDataListItems = "leaderboard_reward_data_list_items";
    static inline const std::string RPCIdReferralRewardsConfigListItems = "referral_rewards_config_list_items";
    static inline const std::string RPCIdReferralEnterCode = "referral_enter_code";
    static inline const std::string RPCIdReferralCheckInvitedPlayers = "referral_check_invited_players";
    static inline const std::string RPCIdReferralCheckProgressionReward = "referral_check_progression_reward";
    static inline const std::string RPCIdClaimClaimableReward = "claim_claimable_reward";
    static inline const std::string RPCIdGetADConfig = "ad_config_get";
    static inline const std::string RPCIdADClaimReward = "ad_claim_reward";
    static inline const std::string RPCIdGetGroupConfig = "group_config_get";
    static inline const std::string RPCIdGroupCreate = "group_create";
    static inline const std::string RPCIdGroupUpdate = "group_update";
    static inline const std::string RPCIdGroupChangeName = "group_change_name";
    static inline const std::string RPCIdGroupChannelMessageSend = "group_channel_message_send";
    static inline const std::string RPCIdGroupChannelMessageRemove = "group_channel_message_remove";
    static inline const std::string RPCIdGroupUserHasGroup = "group_user_has_group";
    static inline const std::string RPCIdGroupSendNotification = "group_send_notification";
    static inline const std::string RPCIdGetLuckyWheelConfig = "lucky_wheel_config_get";
    static inline const std::string RPCIdLuckyWheelSpin = "lucky_wheel_spin";
    static inline const std::string RPCIdGetProgressionConfig = "progression_config_get";
    static inline const std::string RPCIdProgressionCheck = "progression_check";
    static inline const std::string RPCIdProgressionClaimReward = "progression_claim_reward";
    static inline const std::string RPCIdGetMMRWinRate = "mmr_get_win_rate";
    // The name says data but the id says config, so a search for the id's wording does not lead to
    // this name. The win rate above is a procedure of its own.
    static inline const std::string RPCIdGetMMRData = "mmr_config_get";
    static inline const std::string RPCIdGetDeveloperAnnouncementData = "developer_announcement_data_get";
    static inline const std::string RPCIdRedeemGiftCode = "gift_code_redeem";
    // The id leaves out the word config that the constant's name has, whereas the chest's id on
    // the next line keeps it.
    static inline const std::string RPCIdGetCashRewardQuestsConfig = "cash_reward_quests_get";
    static inline const std::string RPCIdGetCashRewardChestConfig = "cash_reward_chest_config_get";
    static inline const std::string RPCIdJoinCashRewardTournament = "cash_reward_join_tournament";
    // From here to the tournament chest the names leave out the "cash_reward_" prefix that the ids
    // carry.
    static inline const std::string RPCIdGetPlayerTournamentQuests = "cash_reward_get_player_tournament_quests";
    static inline const std::string RPCIdClaimTournamentQuest = "cash_reward_claim_tournament_quest";
    static inline const std::string RPCIdClaimTournamentChest = "cash_reward_claim_tournament_chest";
    // This constant and the next are spelled RpcId, not RPCId. The table repeats that spelling, so
    // a case-sensitive search by name or by the prefix "RPCId" has to allow for it.
    static inline const std::string RpcIdGetPhoneNumberRequests = "cash_reward_phone_number_requests_get";
    static inline const std::string RpcIdRegisterPhoneNumber = "cash_reward_register_phone_number";
    static inline const std::string RPCIdGetDailyLoginRewardConfig = "daily_login_reward_config_get";
    static inline const std::string RPCIdClaimDailyLoginReward = "daily_login_reward_claim";
    static inline const std::string RPCIdGetVideoTutorialRewardConfig = "video_tutorial_reward_config_get";
    static inline const std::string RPCIdClaimVideoTutorialReward = "video_tutorial_reward_claim";

    // Must equal the number of rows in All(). Too small a count does not compile; too large a one
    // does, and leaves pairs of empty text at the end of the array. A constant added without a row
    // also compiles and is then missing from the table.
    static constexpr size_t kCount = 52;
    // Every (name, procedure id) in declaration order.
    [[nodiscard]] static const std::array<std::pair<std::string_view, std::string_view>, kCount>& All() {
        // Built once, on the first call, and safe to start from several threads at once, as the
        // language guarantees for a local static. Each pair holds views: the name points at a
        // literal, the id at the text inside the constant above. The first call must therefore
        // come after those strings have been built, and no text is copied.
        static const std::array<std::pair<std::string_view, std::string_view>, kCount> all{{
            {"RPCIdListInventoryItems", RPCIdListInventoryItems},
            {"RPCIdSetCurrentCosmetic", RPCIdSetCurrentCosmetic},
            {"RPCIdListStoreItemsShop", RPCIdListStoreItemsShop},
            {"RPCIdListStoreItemsInventory", RPCIdListStoreItemsInventory},
            {"RPCIdListStoreItemsOffer", RPCIdListStoreItemsOffer},
            {"RPCIdBuyStoreItem", RPCIdBuyStoreItem},
            {"RPCIdGetArenaDataConfig", RPCIdGetArenaDataConfig},
            {"RPCIdLevelXPItems", RPCIdLevelXPItems},
            {"RPCIdPurchaseShopItem", RPCIdPurchaseShopItem},
            {"RPCIdUpdateSelfMetadata", RPCIdUpdateSelfMetadata},
            {"RPCIdGetGameConfig", RPCIdGetGameConfig},
            {"RPCIdClaimDailyReward", RPCIdClaimDailyReward},
            {"RPCIdChangeDisplayName", RPCIdChangeDisplayName},
            {"RPCIdGetEmailVerificationDataConfig", RPCIdGetEmailVerificationDataConfig},
            {"RPCIdTimeUnix", RPCIdTimeUnix},
            {"RPCIdLeaderboardRewardDataListItems", RPCIdLeaderboardRewardDataListItems},
            {"RPCIdReferralRewardsConfigListItems", RPCIdReferralRewardsConfigListItems},
            {"RPCIdReferralEnterCode", RPCIdReferralEnterCode},
            {"RPCIdReferralCheckInvitedPlayers", RPCIdReferralCheckInvitedPlayers},
            {"RPCIdReferralCheckProgressionReward", RPCIdReferralCheckProgressionReward},
            {"RPCIdClaimClaimableReward", RPCIdClaimClaimableReward},
            {"RPCIdGetADConfig", RPCIdGetADConfig},
            {"RPCIdADClaimReward", RPCIdADClaimReward},
            {"RPCIdGetGroupConfig", RPCIdGetGroupConfig},
            {"RPCIdGroupCreate", RPCIdGroupCreate},
            {"RPCIdGroupUpdate", RPCIdGroupUpdate},
            {"RPCIdGroupChangeName", RPCIdGroupChangeName},
            {"RPCIdGroupChannelMessageSend", RPCIdGroupChannelMessageSend},
            {"RPCIdGroupChannelMessageRemove", RPCIdGroupChannelMessageRemove},
            {"RPCIdGroupUserHasGroup", RPCIdGroupUserHasGroup},
            {"RPCIdGroupSendNotification", RPCIdGroupSendNotification},
            {"RPCIdGetLuckyWheelConfig", RPCIdGetLuckyWheelConfig},
            {"RPCIdLuckyWheelSpin", RPCIdLuckyWheelSpin},
            {"RPCIdGetProgressionConfig", RPCIdGetProgressionConfig},
            {"RPCIdProgressionCheck", RPCIdProgressionCheck},
            {"RPCIdProgressionClaimReward", RPCIdProgressionClaimReward},
            {"RPCIdGetMMRWinRate", RPCIdGetMMRWinRate},
            {"RPCIdGetMMRData", RPCIdGetMMRData},
            {"RPCIdGetDeveloperAnnouncementData", RPCIdGetDeveloperAnnouncementData},
            {"RPCIdRedeemGiftCode", RPCIdRedeemGiftCode},
            {"RPCIdGetCashRewardQuestsConfig", RPCIdGetCashRewardQuestsConfig},
            {"RPCIdGetCashRewardChestConfig", RPCIdGetCashRewardChestConfig},
            {"RPCIdJoinCashRewardTournament", RPCIdJoinCashRewardTournament},
            {"RPCIdGetPlayerTournamentQuests", RPCIdGetPlayerTournamentQuests},
            {"RPCIdClaimTournamentQuest", RPCIdClaimTournamentQuest},
            {"RPCIdClaimTournamentChest", RPCIdClaimTournamentChest},
            {"RpcIdGetPhoneNumberRequests", RpcIdGetPhoneNumberRequests},
            {"RpcIdRegisterPhoneNumber", RpcIdRegisterPhoneNumber},
            {"RPCIdGetDailyLoginRewardConfig", RPCIdGetDailyLoginRewardConfig},
            {"RPCIdClaimDailyLoginReward", RPCIdClaimDailyLoginReward},
            {"RPCIdGetVideoTutorialRewardConfig", RPCIdGetVideoTutorialRewardConfig},
            {"RPCIdClaimVideoTutorialReward", RPCIdClaimVideoTutorialReward},
        }};
        // Returned by reference to the one shared array, so callers may keep the reference or the
        // views until the program shuts down.
        return all;
    }
};
