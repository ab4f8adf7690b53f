// Every procedure the game calls, answered by the local game server and read by the game's own
// reader of that reply: the reader takes it without an error and finds the fields the game
// uses. One row per procedure; a procedure the game calls without a row fails the sweep.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/EconomyCategoryType.h"
#include "groups/GroupSettingOpsStatus.h"
#include "server/BackendRPCId.h"
#include "social/PartyInvitationContent.h"
#include "tests/server/LocalServerTest.h"
#include "tests/support/TestServerWorld.h"

namespace {

// One entry of the sweep. The read function makes the call and checks what it left behind;
// procedure is the id that the completeness check at the end looks for. The reader text only
// labels failures, so nothing ties it to what read really calls.
struct ReaderRow {
    std::string procedure;
    std::string reader;  // what of the game reads the reply
    // Runs after the whole table is built, so it sees the state left by the rows before it. An
    // ASSERT inside it ends just that row, and the sweep goes on to the next one.
    std::function<void()> read;
};

// A failed status still has to be read: the game shows its code and message.
void ExpectRead(const StatusTriple& status) {
    // Fails just for an unsuccessful status with code 0: {false, 400, "x"} passes as a readable
    // refusal, {false, 0, ""} does not, and a success passes with whatever code it has.
    EXPECT_TRUE(status.success || status.code != 0) << status.message;
}

// One login serves all the rows, and they share the manager's dictionaries and the player's
// account, so their order matters: a row may use what an earlier one fetched or created. When
// adding or moving a row, check what it needs to find already loaded.
TEST_F(LocalServerTest, EveryProcedureOfTheGameIsReadByTheGamesOwnReader) {
    // Fatal to the whole test, unlike an ASSERT inside a row: without a session no row could say
    // anything about its reader.
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    NakamaManager& n = *nakama;
    // Taken after Connect, because the login is what gives the player an id.
    const std::string self = n.NakamaUserId;
    // Empty until the group creation row fills it. The lambdas hold it by reference, so the group
    // rows after that one read the new id and not the empty string that stood here when the table
    // was built.
    std::string groupId;

    const std::vector<ReaderRow> rows = {
        {BackendRPCId::RPCIdListInventoryItems, "GetInventoryItems",
         [&] {
             Await(n.GetInventoryItems());
             EXPECT_FALSE(n.inventoryItemDictionary.Empty());
         }},
        {BackendRPCId::RPCIdListStoreItemsShop, "GetEconomyListItems", [&] {
             // The Inventory and Offer rows that follow send nothing themselves and only look at
             // what is already in economyDictionary, so they have to stay behind this call.
             Await(n.GetEconomyListItems());
             EXPECT_TRUE(n.economyDictionary.count(EconomyCategoryType::Shop));
         }},
        {BackendRPCId::RPCIdListStoreItemsInventory, "GetEconomyListItems",
         [&] { EXPECT_TRUE(n.economyDictionary.count(EconomyCategoryType::Inventory)); }},
        {BackendRPCId::RPCIdListStoreItemsOffer, "GetEconomyListItems",
         [&] { EXPECT_TRUE(n.economyDictionary.count(EconomyCategoryType::Offer)); }},
        {BackendRPCId::RPCIdSetCurrentCosmetic, "SetInventoryCurrentItem",
         [&] {
             // front() on an empty list is undefined behaviour, so an account that owns nothing
             // ends the row here.
             ASSERT_FALSE(n.ownedInventoryItemList.empty());
             const auto* owned = n.inventoryItemDictionary.Find(n.ownedInventoryItemList.front());
             // Find gives a pointer: an owned id with no entry in the item dictionary stops here
             // and is not dereferenced below.
             ASSERT_TRUE(owned);
             EXPECT_TRUE(Await(n.SetInventoryCurrentItem(*owned)));
         }},
        {BackendRPCId::RPCIdBuyStoreItem, "BuyStoreItem",
         [&] { ExpectRead(Await(n.BuyStoreItem(EconomyCategoryType::Shop, "no_such_item"))); }},
        {BackendRPCId::RPCIdGetArenaDataConfig, "GetArenaTypeItems",
         [&] {
             Await(n.GetArenaTypeItems());
             // Checked before at(), which would throw on a missing key and be reported as a
             // refused reply instead of a missing arena.
             ASSERT_TRUE(n.arenaItemDictionary.count("2_8_0"));
             EXPECT_EQ(n.arenaItemDictionary.at("2_8_0").playerCount, 2);
         }},
        {BackendRPCId::RPCIdLevelXPItems, "GetLevelXP",
         [&] {
             Await(n.GetLevelXP());
             EXPECT_GT(n.levelXPDictionary.size(), 1u);
         }},
        {BackendRPCId::RPCIdPurchaseShopItem, "PurchaseShopItem",
         [&] {
             // The pack and order ids are made up. The reply has to be both readable and a
             // refusal, hence the two checks.
             const auto status = Await(n.PurchaseShopItem({"no_such_pack", "no_such_pack", "t-1", "o-1"}));
             ExpectRead(status);
             EXPECT_FALSE(status.success) << "an unverified order is not credited";
         }},
        {BackendRPCId::RPCIdUpdateSelfMetadata, "UpdateMetaDataVoiceChatEnabled",
         [&] { EXPECT_TRUE(Await(n.UpdateMetaDataVoiceChatEnabled(false)).success); }},
        {BackendRPCId::RPCIdGetGameConfig, "GetGameConfig",
         [&] {
             Await(n.GetGameConfig());
             EXPECT_FALSE(n.DeepLinkBaseUrl.empty());
             EXPECT_TRUE(n.IsProgressionActive);
         }},
        {BackendRPCId::RPCIdClaimDailyReward, "ClaimDailyReward", [&] { ExpectRead(Await(n.ClaimDailyReward())); }},
        {BackendRPCId::RPCIdChangeDisplayName, "ChangeDisplayName",
         [&] { EXPECT_TRUE(Await(n.ChangeDisplayName("خواننده")).success); }},
        {BackendRPCId::RPCIdGetEmailVerificationDataConfig, "GetEmailVerificationDataConfig",
         [&] {
             Await(n.GetEmailVerificationDataConfig());
             EXPECT_TRUE(n.EmailVerificationData.has_value());
         }},
        {BackendRPCId::RPCIdTimeUnix, "GetServerTime", [&] { EXPECT_GT(Await(n.GetServerTime()).first, 0); }},
        {BackendRPCId::RPCIdLeaderboardRewardDataListItems, "GetLeaderboardRewardData",
         [&] {
             Await(n.GetLeaderboardRewardData());
             // An exact count, so a reward entry added to or taken from the served data means
             // changing this number too.
             EXPECT_EQ(n.leaderboardRewardDataDictionary.size(), 3u);
         }},
        {BackendRPCId::RPCIdReferralRewardsConfigListItems, "GetReferralRewardsConfigListItems",
         [&] {
             // The claim row further down takes its reward from this dictionary, so this fetch has
             // to come first.
             Await(n.GetReferralRewardsConfigListItems());
             EXPECT_FALSE(n.claimableRewardDataReferralDictionary.empty());
         }},
        {BackendRPCId::RPCIdReferralEnterCode, "ReferralEnterCode",
         [&] { EXPECT_FALSE(Await(n.ReferralEnterCode("nobody_here")).success); }},
        {BackendRPCId::RPCIdReferralCheckInvitedPlayers, "ReferralCheckInvitedPlayers",
         [&] { ExpectRead(Await(n.ReferralCheckInvitedPlayers())); }},
        {BackendRPCId::RPCIdReferralCheckProgressionReward, "ReferralCheckProgressionReward",
         [&] { ExpectRead(Await(n.ReferralCheckProgressionReward())); }},
        {BackendRPCId::RPCIdClaimClaimableReward, "ClaimClaimableReward",
         [&] {
             // Guards the begin() below, which must not be dereferenced on an empty dictionary.
             ASSERT_FALSE(n.claimableRewardDataReferralDictionary.empty());
             const auto& reward = n.claimableRewardDataReferralDictionary.begin()->second;
             // The reward is one the config really lists and only the player is made up, so the
             // request differs from a real claim just in whom it names.
             EXPECT_FALSE(Await(n.ClaimClaimableReward("no_such_player", reward)).success) << "nothing to claim";
         }},
        {BackendRPCId::RPCIdGetADConfig, "GetADConfig",
         [&] {
             Await(n.GetADConfig());
             EXPECT_TRUE(n.adConfigData.has_value());
         }},
        {BackendRPCId::RPCIdADClaimReward, "ClaimADReward", [&] { ExpectRead(Await(n.ClaimADReward())); }},
        {BackendRPCId::RPCIdGetGroupConfig, "GetGroupConfig",
         [&] {
             Await(n.GetGroupConfig());
             EXPECT_TRUE(n.CreateGroupCurrencyData.has_value());
         }},
        {BackendRPCId::RPCIdGroupCreate, "CreateGroup",
         [&] {
             // A group costs more than a new player's coins.
             local.Server().World().EditAccount(self, [](TestAccount& account) {
                 // The account keeps its wallet as JSON text, so it is parsed, changed and written
                 // back whole. Only coins is replaced; the other entries stay as they were.
                 auto wallet = nlohmann::json::parse(account.wallet);
                 wallet["coins"] = 10000;
                 account.wallet = wallet.dump();
             });
             EXPECT_EQ(Await(n.CreateGroup("گروه خوانندگان", "", "IR", true, "0")), GroupSettingOpsStatus::Success);
             // Without a group the row ends here and groupId stays empty, so the later rows that
             // pass it would work on an empty id.
             ASSERT_TRUE(n.group.has_value());
             groupId = n.group->id;
         }},
        {BackendRPCId::RPCIdGroupUserHasGroup, "UserHasAnyGroup",
         [&] {
             // Asks about the player itself, so the answer depends on the creation row having
             // succeeded: both the flag and the group's data are expected.
             const auto has = Await(n.UserHasAnyGroup(self));
             EXPECT_TRUE(has.first);
             EXPECT_TRUE(has.second.has_value());
         }},
        {BackendRPCId::RPCIdGroupUpdate, "UpdateGroup",
         [&] {
             // This row does not open the chat channel; it has to be there already, and the check
             // keeps the ->id below from reading an empty optional.
             ASSERT_TRUE(n.groupChatChannel.has_value());
             EXPECT_EQ(Await(n.UpdateGroup("گروه خوانندگان", "سلام", "IR", true, "1", n.groupChatChannel->id)),
                       GroupSettingOpsStatus::Success);
         }},
        {BackendRPCId::RPCIdGroupChangeName, "ChangeGroupName",
         [&] {
             ASSERT_TRUE(n.groupChatChannel.has_value());
             EXPECT_EQ(Await(n.ChangeGroupName("گروه تازه", true, n.groupChatChannel->id)), GroupSettingOpsStatus::Success);
         }},
        {BackendRPCId::RPCIdGroupChannelMessageSend, "SendGroupJoinRequest",
         [&] {
             Await(n.SendGroupJoinRequest(groupId, "JoinRequest", "{}"));
             // The outcome is judged by the console, which is not cleared first: the same failure
             // line logged by an earlier step would fail this row as well.
             EXPECT_FALSE(console.Contains("SendGroupJoinRequest failed"));
         }},
        {BackendRPCId::RPCIdGroupChannelMessageRemove, "DeleteGroupChatMessage",
         [&] {
             // The message id does not exist, and the call still has to end without logging a
             // failure.
             Await(n.DeleteGroupChatMessage(groupId, "no_such_message"));
             EXPECT_FALSE(console.Contains("DeleteGroupChatMessage failed"));
         }},
        {BackendRPCId::RPCIdGroupSendNotification, "NotifyGroupRemoval",
         [&] {
             // Cleared first because this check wants a line to be present: an older one would
             // satisfy it without the call below having logged anything.
             console.Clear();
             Await(n.NotifyGroupRemoval(groupId));
             EXPECT_TRUE(console.Contains("SendGroupNotification rpc"));
         }},
        {BackendRPCId::RPCIdGetLuckyWheelConfig, "GetLuckyWheelConfig",
         [&] {
             Await(n.GetLuckyWheelConfig());
             EXPECT_TRUE(n.luckyWheels);
         }},
        {BackendRPCId::RPCIdLuckyWheelSpin, "LuckyWheelSpin", [&] { ExpectRead(Await(n.LuckyWheelSpin())); }},
        {BackendRPCId::RPCIdGetProgressionConfig, "GetProgressionConfig",
         [&] {
             Await(n.GetProgressionConfig());
             // Two separate steps: the optional has to be filled before -> may look inside it, and
             // only then can it be checked for entries.
             ASSERT_TRUE(n.progressionRewardDataDictionary.has_value());
             EXPECT_FALSE(n.progressionRewardDataDictionary->empty());
         }},
        {BackendRPCId::RPCIdProgressionCheck, "ProgressionCheck", [&] { (void)Await(n.ProgressionCheck()); }},
        {BackendRPCId::RPCIdProgressionClaimReward, "ProgressionClaimReward",
         [&] { EXPECT_FALSE(Await(n.ProgressionClaimReward("progression_2")).success) << "level 2 is not reached"; }},
        {BackendRPCId::RPCIdGetMMRWinRate, "GetMmrWinRate", [&] { EXPECT_TRUE(Await(n.GetMmrWinRate("4_8_2")).empty()); }},
        {BackendRPCId::RPCIdGetMMRData, "GetMmrDataConfig",
         [&] {
             Await(n.GetMmrDataConfig());
             EXPECT_TRUE(n.ArenaMmrData.has_value());
         }},
        {BackendRPCId::RPCIdGetDeveloperAnnouncementData, "GetDeveloperAnnouncementData",
         [&] { Await(n.GetDeveloperAnnouncementData()); }},
        {BackendRPCId::RPCIdRedeemGiftCode, "RedeemGiftCode",
         [&] {
             const auto redeemed = Await(n.RedeemGiftCode("NO-SUCH-CODE"));
             EXPECT_FALSE(redeemed.success);
             // A refusal must also carry a status other than 0, much as ExpectRead asks of a
             // StatusTriple's code.
             EXPECT_NE(redeemed.status, 0);
         }},
        {BackendRPCId::RPCIdGetCashRewardQuestsConfig, "GetCashRewardQuestsConfig",
         [&] {
             Await(n.GetCashRewardQuestsConfig());
             EXPECT_FALSE(n.cashRewardQuests.empty());
         }},
        {BackendRPCId::RPCIdGetCashRewardChestConfig, "GetCashRewardChestConfig",
         [&] {
             Await(n.GetCashRewardChestConfig());
             EXPECT_TRUE(n.cRRewardConfig.has_value());
         }},
        {BackendRPCId::RPCIdJoinCashRewardTournament, "JoinCashRewardTournament",
         [&] {
             // The quests row after this one expects a success with data, so the player joins
             // before it asks.
             Await(n.JoinCashRewardTournament());
             EXPECT_TRUE(n.PalyerCashRewardData.has_value());
         }},
        {BackendRPCId::RPCIdGetPlayerTournamentQuests, "GetPlayerCRTournamentQuests",
         [&] {
             const auto reply = Await(n.GetPlayerCRTournamentQuests());
             EXPECT_TRUE(reply.success);
             EXPECT_TRUE(reply.data.has_value());
         }},
        {BackendRPCId::RPCIdClaimTournamentQuest, "ClaimCRTournamentQuest",
         [&] { EXPECT_FALSE(Await(n.ClaimCRTournamentQuest(-1)).success) << "no such quest"; }},
        {BackendRPCId::RPCIdClaimTournamentChest, "ClaimCRTournamentChest",
         [&] { EXPECT_FALSE(Await(n.ClaimCRTournamentChest(0)).success) << "no keys yet"; }},
        {BackendRPCId::RpcIdGetPhoneNumberRequests, "GetPhoneNumberRequests",
         [&] { Await(n.GetPhoneNumberRequests()); }},
        {BackendRPCId::RpcIdRegisterPhoneNumber, "RegisterPhoneNumber",
         [&] { (void)Await(n.RegisterPhoneNumber("09120000000")); }},
        {BackendRPCId::RPCIdGetDailyLoginRewardConfig, "GetDailyLoginRewardConfig",
         [&] {
             Await(n.GetDailyLoginRewardConfig());
             EXPECT_TRUE(n.dailyLoginRewardData);
         }},
        {BackendRPCId::RPCIdClaimDailyLoginReward, "ClaimDailyLoginReward",
         [&] { ExpectRead(Await(n.ClaimDailyLoginReward("daily"))); }},
        {BackendRPCId::RPCIdGetVideoTutorialRewardConfig, "GetVideoTutorialRewardConfig",
         [&] {
             Await(n.GetVideoTutorialRewardConfig());
             EXPECT_TRUE(n.videoTutorialRewardData);
         }},
        {BackendRPCId::RPCIdClaimVideoTutorialReward, "ClaimVideoTutorialReward",
         [&] { EXPECT_TRUE(Await(n.ClaimVideoTutorialReward()).success) << "the first claim pays"; }},
        {NakamaManager::CustomNotificationRPCId, "NotifyFriendRemoval",
         [&] {
             // As with the group removal, the old log goes first so that the line found is this
             // call's own.
             console.Clear();
             Await(n.NotifyFriendRemoval(self));
             EXPECT_TRUE(console.Contains("NotifyFriendRemoval: "));
         }},
        // The invitation is read where it arrives: here the player invites itself, and reads
        // it back from the inbox as the notifications screen does.
        {NakamaManager::PartyInvitationRPCId, "ReadPartyInvitation",
         [&] {
             Friend record;
             record.user.id = self;
             // Lists the player among its own mutual friends before the invitation goes out, with
             // a record that holds nothing but the id.
             n.mutualFriendsDictionary[self] = FriendData(record);
             Await(n.SendPartyInvitation(self, "party-1", "4_8_2"));
             EXPECT_TRUE(n.sentPartyInviteDictionary.count(self));
             const auto inbox = Await(n.GetAllNotificationsByCode(201, 100));
             // Exactly one, so a notification left under the same code by an earlier row would
             // fail here. It also guards the inbox[0] below.
             ASSERT_EQ(inbox.size(), 1u);
             const auto invitation = ReadPartyInvitation(inbox[0].id, inbox[0].content);
             ASSERT_TRUE(invitation.has_value());
             EXPECT_EQ(invitation->partyId, "party-1");
             EXPECT_EQ(invitation->ArenaName, "4_8_2");
         }},
        {NakamaManager::CreateFullMatchRPCId, "CreateFullMatch",
         [&] {
             // A missing arena makes at() throw, which the loop below reports as a failure of this
             // row. The arena itself is a valid one, so the expected refusal is about the party
             // alone.
             const auto made = Await(n.CreateFullMatch(n.arenaItemDictionary.at("4_8_2")));
             EXPECT_FALSE(made.first) << "no party";
             EXPECT_EQ(made.second, "not in a party");
         }},
    };

    // The ids of the rows that were run, kept as a set because the check at the end asks only
    // whether an id is present.
    std::set<std::string> read;
    for (const auto& row : rows) {
        // Names the procedure and its reader in each failure raised inside the row, since the
        // checks in the lambdas mostly do not say which call they belong to.
        SCOPED_TRACE(row.procedure + " read by " + row.reader);
        try {
            // An exception from a reader is turned into a failure of this row, so one unreadable
            // reply does not hide the results of the rows after it.
            row.read();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the reader refused the reply: " << error.what();
        }
        // Reached even when the row failed or threw: the set records that a row exists, not that
        // it passed, so a broken reader is not also reported as missing.
        read.insert(row.procedure);
    }
    // Compares against the table of ids itself, so a procedure newly listed there fails until it
    // gets a row.
    for (const auto& [name, id] : BackendRPCId::All()) EXPECT_TRUE(read.count(std::string(id))) << name << " has no reader row";
    // These three ids are declared on NakamaManager and named here one by one, so another one
    // added there has to be added to this list by hand.
    for (const auto* id : {&NakamaManager::CustomNotificationRPCId, &NakamaManager::PartyInvitationRPCId,
                           &NakamaManager::CreateFullMatchRPCId}) {
        EXPECT_TRUE(read.count(*id)) << *id << " has no reader row";
    }
}

}  // namespace
