// The progression manager: the path from the build's assets, the unlock answers and their
// cache, the first unclaimed level, and a claim's analytics and reloads against the test server.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/NakamaGameServer.h"
#include "app/ProgressionInviteFriendUnlock.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/cosmetics/CosmeticDataScriptableObject.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/settings/GameConfig.h"
#include "framework/ui/Ui.h"
#include "progression/PathLevelProgressions.h"
#include "progression/PointRewards.h"
#include "progression/ProgressionManager.h"
#include "server/BackendRPCId.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/server/LocalServerTest.h"

namespace {

using json = nlohmann::ordered_json;
using Section = UnlockableSectionName;
using Kind = ActivateRewardType;

Progression Level(int32_t level, std::vector<ProgressionReward> rewards) { return {level, std::move(rewards)}; }
// The picture is empty by default, which suits tests that only ask about unlocks. The path drawing
// skips items without a picture, so tests of the drawn path must pass one.
ProgressionReward Item(const std::string& name, Section key, Kind kind, const std::string& picture = "") {
    return {name, 0, key, kind, picture};
}

struct ManagerTest : ServerTest {
    // The user data is created by hand because several tests set a level without logging in, and
    // SetLevel writes straight through that pointer.
    ManagerTest() {
        ServiceLocator::Register(broker);
        ServiceLocator::Register(nakama);
        ServiceLocator::Register(bi);
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>();
        IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
    }
    // The finder is process-wide and outlives the fixture, so it is taken out again here to keep
    // later tests from reaching this one's game server.
    ~ManagerTest() override { IGameServer::InstallFinder(nullptr); }
    void SetLevel(int32_t level) { nakama->selfNakamaUserData->Level = level; }

    // Members are built in declaration order and before the constructor's body, so the recording
    // platform exists before the analytics manager, and both exist when the body registers the
    // latter.
    RecordingPlatform platform{data.path};
    std::shared_ptr<BIManager> bi = std::make_shared<BIManager>(Market::Bazaar, false);
};

// The party lobby's invitations open with the path's `InviteFriend`, at the level it stands at;
// without a progression manager they stay closed.
TEST_F(ManagerTest, InvitingFriendsOpensAtTheLevelOfThePathsInviteFriend) {
    ProgressionInviteFriendUnlock unlock;
    // Level 5 is above the level 3 that opens invitations below, so only the absence of a manager
    // can explain the refusal.
    SetLevel(5);
    EXPECT_FALSE(unlock.IsInviteFriendUnlocked()) << "no progression manager";
    // The same unlock object answers differently once this is registered, so it looks the manager
    // up at each question and does not hold on to one from its construction.
    ServiceLocator::Register(std::make_shared<ProgressionManager>(std::vector<Progression>{
        Level(1, {Item("start", Section::OnlineGame, Kind::Unlock)}),
        Level(3, {Item("friends", Section::InviteFriend, Kind::UnlockSoon)}),
    }));
    // The lower level is asked first because a granted unlock stays cached and would still be
    // granted after the level dropped.
    SetLevel(2);
    EXPECT_FALSE(unlock.IsInviteFriendUnlocked());
    SetLevel(3);
    EXPECT_TRUE(unlock.IsInviteFriendUnlocked());
    // The free function asks a registered answerer, not the local object above. With none
    // registered it says no, even though the path would allow it.
    EXPECT_FALSE(IsInviteFriendUnlocked()) << "nobody answers";
    ServiceLocator::Register(std::make_shared<ProgressionInviteFriendUnlock>());
    EXPECT_TRUE(IsInviteFriendUnlocked()) << "the arena chooser's question";
}

TEST_F(ManagerTest, UnlocksFollowTheLevelAndStayCached) {
    ProgressionManager manager({
        Level(1, {Item("start", Section::OnlineGame, Kind::Unlock)}),
        Level(3, {Item("friends", Section::InviteFriend, Kind::UnlockSoon), Item("chest", Section::Group, Kind::Calimable)}),
        Level(4, {Item("first", Section::Group, Kind::Unlock)}),
        Level(4, {Item("second", Section::SeasonPass, Kind::Unlock)}),
        Level(6, {Item("none", Section::QuickMatch, Kind::None)}),
    });
    // The first asset of a level counts.
    ASSERT_EQ(manager.progressionPath.Count(), 4u);
    EXPECT_EQ(manager.progressionPath.Find(4)->progressionRewardsList.at(0).rewardName, "first");

    SetLevel(2);
    EXPECT_FALSE(manager.IsUnlocked(Section::InviteFriend));
    // The form with a level leaves the cache alone.
    EXPECT_TRUE(manager.IsUnlocked(Section::Group, 10));
    // SeasonPass is only in the dropped second asset for level 4, so even level 10 does not open
    // it.
    EXPECT_FALSE(manager.IsUnlocked(Section::SeasonPass, 10));
    // Asking about one section at level 2 recorded everything reached by then, which is OnlineGame
    // alone. Group was granted for level 10 in between and is still missing here, since a question
    // about a given level must not leak into the player's own unlocks.
    EXPECT_EQ(manager.currentlyUnlocked, (std::vector<Section>{Section::OnlineGame}));
    SetLevel(3);
    // The item is of kind UnlockSoon, which opens its section at its level just as Unlock does.
    EXPECT_TRUE(manager.IsUnlocked(Section::InviteFriend));
    EXPECT_FALSE(manager.IsUnlocked(Section::Group));  // a chest unlocks nothing
    // From the cache now: the path is not walked again.
    manager.progressionPath.Clear();
    // With the path emptied and the level lowered to 1, a fresh walk could only say no, so a yes
    // has to come from the cache.
    SetLevel(1);
    EXPECT_TRUE(manager.IsUnlocked(Section::InviteFriend));

    // The level is far above 6 here, so it is the kind None that keeps the section closed.
    ProgressionManager later({Level(6, {Item("none", Section::QuickMatch, Kind::None)})});
    SetLevel(30);
    EXPECT_FALSE(later.IsUnlocked(Section::QuickMatch));
}

// The build's path: levels 1 to 30, the two unlocks the app asks for, and the chests the local
// game server's configuration holds, no more and no fewer.
TEST(BuildPath, LevelsUnlocksAndChestsMatchTheServer) {
    // The test assets are found by climbing three folders from the server fixtures, so moving the
    // fixtures breaks this path.
    const auto root = LocalServerFixtures().parent_path().parent_path().parent_path();
    std::ifstream configFile(root / "assets" / "data" / "GameConfig.json");
    const GameConfig config = nlohmann::json::parse(configFile).get<GameConfig>();
    ProgressionManager manager(config.progressions);
    ASSERT_EQ(manager.progressionPath.Count(), 30u);
    // A count of 30 together with each level from 1 to 30 being present leaves no room for gaps or
    // extra levels.
    for (int32_t level = 1; level <= 30; ++level) EXPECT_TRUE(manager.progressionPath.ContainsKey(level)) << level;
    // The form that takes a level is used throughout, so this test needs neither a game server nor
    // a player. Each pair checks the last closed level and the first open one.
    EXPECT_FALSE(manager.IsUnlocked(Section::InviteFriend, 2));
    EXPECT_TRUE(manager.IsUnlocked(Section::InviteFriend, 3));
    EXPECT_FALSE(manager.IsUnlocked(Section::Group, 5));
    EXPECT_TRUE(manager.IsUnlocked(Section::Group, 6));

    std::ifstream proceduresFile(LocalServerFixtures() / "procedures.json");
    const auto chests = nlohmann::json::parse(proceduresFile).at(BackendRPCId::RPCIdGetProgressionConfig);
    std::set<std::string> onPath;
    for (const auto& [level, progression] : manager.progressionPath) {
        for (const auto& item : progression.progressionRewardsList) {
            // An item without a picture is left out of the drawn path, so a missing one in the
            // build's data would hide that item from the player.
            EXPECT_FALSE(item.rewardIconChest.empty()) << item.rewardName;
            // The server's chest name is built from the level, not from the item's own name, so a
            // claimable item at level 7 stands for "progression_7".
            if (item.activateRewardType == Kind::Calimable) onPath.insert("progression_" + std::to_string(level));
        }
    }
    std::set<std::string> configured;
    for (const auto& [name, chest] : chests.items()) configured.insert(name);
    // Comparing the sets for equality catches both a chest the player could never claim and a
    // configured one that the path does not show.
    EXPECT_EQ(onPath, configured);
}

struct ClaimTest : ManagerTest {
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so the claims below can count
        // on a connected player.
        ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
        auto cosmetics =
            catalogue.LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
        ServiceLocator::Register(std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), cosmetics));
        // Level 7 differs from the chest levels 5 and 6 used below, so a report that mixed up the
        // player's level with the chest's would be noticed.
        SetLevel(7);
    }
    // The object is stored under the connected player's id, so this has to come after Connect. The
    // argument is spliced in as raw JSON and must be a complete object.
    void Store(const std::string& items) {
        TestStorageObject object;
        object.collection = NakamaManager::StorageObjectCollectionName::KRewards;
        object.key = NakamaManager::StorageObjectCollectionKeyName::KProgression;
        object.userId = nakama->NakamaUserId;
        object.value = R"({"player_progression_reward_items":)" + items + "}";
        server.World().PutObject(object);
    }
    void Reply(const std::string& id, const std::string& reply) {
        server.OnRpc(id, [reply](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
    }
    // Whether a call since the last clear names the text (a procedure id, a stored record's key).
    bool Called(const std::string& text) {
        // The match is by substring in both the body and the query, because the name may travel in
        // either one.
        for (const auto& call : server.Calls()) {
            if (call.body.find(text) != std::string::npos || call.query.find(text) != std::string::npos) return true;
        }
        return false;
    }
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    // The path is empty on purpose: the tests built on this fixture take what they need from the
    // stored record and the reward data, not from the path.
    std::shared_ptr<ProgressionManager> manager = std::make_shared<ProgressionManager>(std::vector<Progression>{});
};

TEST_F(ClaimTest, FirstUnclaimedLevelWalksTheRecord) {
    Store(R"({"progression_2":{"reward_name":"progression_2","is_claimed":true},)"
          R"("progression_5":{"reward_name":"progression_5","is_claimed":true},)"
          R"("progression_9":{"reward_name":"progression_9","is_claimed":true}})");
    // With all three entries claimed the answer is 4, one more than their number. It is neither 3,
    // the first level missing from the record, nor 10, the one after the highest.
    EXPECT_EQ(Await(manager->GetFirstUnclaimedLevel()), 4);
    Store(R"({"progression_2":{"reward_name":"progression_2","is_claimed":true},)"
          R"("progression_5":{"reward_name":"progression_5","is_claimed":false}})");
    // An unclaimed entry gives its own level, 5. The record was replaced on the server between the
    // two calls, so each call has to read it afresh.
    EXPECT_EQ(Await(manager->GetFirstUnclaimedLevel()), 5);
}

TEST_F(ClaimTest, AChestOfCoinsAndAFrameReportsAndReloads) {
    // The claim's reply below holds only a status, so what the chest contained is reported from
    // this local table, looked up by the chest's name.
    nakama->progressionRewardDataDictionary = std::map<std::string, ProgressionRewardData>{
        {"progression_5",
         {"progression_5", 5, {VirtualCurrency(CurrencyType::Coin, 200), VirtualCurrency(CurrencyType::Frame, "cosmetic_frame_default", 1)}}},
        {"progression_6", {"progression_6", 6, {}}},
    };
    Store(R"({"progression_5":{"reward_name":"progression_5","is_claimed":true}})");
    Reply(BackendRPCId::RPCIdProgressionClaimReward, R"({"status":true})");
    // Earlier traffic is dropped so that the later search can only find requests made by the
    // claim.
    server.ClearCalls();
    Await(manager->ClaimReward(5, "progression_5"));

    // In the first id, 5 is the chest's level and 7 the player's at the time of the claim. The
    // second is sent for the frame alone; the coins add no design event.
    EXPECT_EQ(platform.DesignIds(),
              (std::vector<std::string>{"ProgressionPath:Claimed:5:At:7", "ProgressionPath:Frame:Frame"}));
    const auto resources = platform.Sent(GameAnalyticsStandin::kService, "resource");
    // The count is fatal because the next checks index both entries, which follow the order of the
    // chest's rewards.
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].fields["currency"], "Coin");
    EXPECT_EQ(resources[0].fields["amount"], 200);
    EXPECT_EQ(resources[0].fields["item_type"], "ProgressionPath");
    // The coins are filed under the player's level, 7, not the chest's level, 5.
    EXPECT_EQ(resources[0].fields["item_id"], "7");
    EXPECT_EQ(resources[1].fields["currency"], "Frame");
    // A frame is reported as a cosmetic and not as a path reward, so its type and id differ from
    // those of the coins.
    EXPECT_EQ(resources[1].fields["item_type"], "PurchaseCosmetic");
    EXPECT_EQ(resources[1].fields["item_id"], "Frame");
    EXPECT_TRUE(Called("inventory_wallet")) << "the owned cosmetics are read again";
    ASSERT_TRUE(nakama->playerProgressionState.has_value());  // the record read again at the end

    // An empty reward list: no analytics, only the record read again.
    platform.outbox->Clear();
    // The state is emptied first, so finding a value after the claim proves that the record was
    // read again and not left over from the first claim.
    nakama->playerProgressionState.reset();
    server.ClearCalls();
    Await(manager->ClaimReward(6, "progression_6"));
    EXPECT_TRUE(platform.DesignIds().empty());
    // Owned cosmetics are read again only when the claim brought one, and this chest is empty.
    EXPECT_FALSE(Called("inventory_wallet"));
    EXPECT_TRUE(nakama->playerProgressionState.has_value());

    // A refusal changes nothing.
    nakama->playerProgressionState.reset();
    Reply(BackendRPCId::RPCIdProgressionClaimReward, R"({"status":false,"code":409})");
    Await(manager->ClaimReward(5, "progression_5"));
    // After a refusal even the closing read of the record is skipped, so the emptied state stays
    // empty.
    EXPECT_FALSE(nakama->playerProgressionState.has_value());
    // The outbox was last cleared before the empty chest, so this covers the refused claim as
    // well.
    EXPECT_TRUE(platform.DesignIds().empty());
}

}  // namespace

namespace {

// The path drawn from small stand-in templates: a marker, a dot and an item.
struct PathTest : ::testing::Test {
    PathTest() {
        // The locator is shared by the whole process, so it is emptied before it is set up, and
        // emptied again in the destructor, to keep services from other tests out of this one.
        ServiceLocator::Clear();
        ServiceLocator::Init();
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>();
        ServiceLocator::Register(nakama);
        // Each function runs for every instance created from its template and links the
        // component's fields to child objects, as a prefab would. Only the fields that the manager
        // touches in these tests are filled in.
        world.catalogue.RegisterTemplate("Marker", [](GameObject& root) {
            auto& marker = root.AddComponent<PathLevelProgressions>();
            marker.numberLevels = WeakRef(&Ui(root).Child("Number").Add<Text>());
            marker.locked = WeakRef(&Ui(root).Child("Locked").Object());
        });
        world.catalogue.RegisterTemplate("Dot", [](GameObject&) {});
        world.catalogue.RegisterTemplate("Item", [this](GameObject& root) {
            auto& item = root.AddComponent<PointRewards>();
            item.titleRewards = WeakRef(&Ui(root).Child("Title").Add<Text>());
            item.rewardIconChest = WeakRef(&Ui(root).Child("Icon").Add<Image>());
            item.backGrounds = WeakRef(&root.AddComponent<Image>());
            // The item keeps the sprite it will take once unlocked, which differs from the closed
            // picture the path data gives it, so the unlock test can see the change.
            item.unLockBackGround = world.catalogue.LoadSprite("Chests/Chest_Open");
        });
    }
    ~PathTest() override { ServiceLocator::Clear(); }
    // The names of the container's children, "Marker", "Dot" and "Item" without "(Clone)".
    std::vector<std::string> Children() const {
        std::vector<std::string> names;
        for (size_t i = 0; i < content.ChildCount(); ++i) {
            std::string name = content.GetChild(i)->Name();
            // "Marker(Clone)" has its bracket at position 6 and is cut to "Marker". A name without
            // a bracket is kept whole, since substr with npos runs to the end.
            names.push_back(name.substr(0, name.find('(')));
        }
        return names;
    }

    // The world must stay declared before the content, which is created in that world's scene and
    // is held only by reference.
    FrameworkTestWorld world;
    GameObject& content = world.scene.CreateObject("Content");
    std::shared_ptr<NakamaManager> nakama = std::make_shared<NakamaManager>();
};

TEST_F(PathTest, ItemsWithoutAPictureAreNotDrawnAndGapsUnlockWhatTheyHave) {
    ProgressionManager manager({
        Level(1, {Item("start", Section::None, Kind::None, "Chests/Chest_Closed")}),
        Level(2, {Item("no picture", Section::None, Kind::Calimable), Item("chest", Section::None, Kind::Calimable,
                                                                          "Chests/Chest_Closed")}),
        Level(5, {}),
    });
    // A level draws a marker and a dot, then an item and a dot for each reward with a picture.
    // Level 2 has two rewards but draws one, and the skipped reward leaves no stray dot. Level 5
    // has none and ends after its first dot, which makes 4 + 4 + 2 = 10 children.
    manager.CreateRewardPath("Marker", "Dot", "Item", content);
    EXPECT_EQ(Children(), (std::vector<std::string>{"Marker", "Dot", "Item", "Dot", "Marker", "Dot", "Item", "Dot",
                                                    "Marker", "Dot"}));
    // The list holds drawn items only, so its indexes do not match those of the level's reward
    // list. The checks below read its first entry, hence the fatal count.
    ASSERT_EQ(manager.levelPointRewardsDictionary.Find(2)->size(), 1u);
    // Level 5 counts although its reward list is empty, while 3 is not on the path at all. What
    // decides is whether the level has an entry, not whether it has an item.
    EXPECT_TRUE(manager.HasChest(5));
    EXPECT_FALSE(manager.HasChest(3));

    // A level-4 player on a path without levels 3 and 4: levels 1 and 2 open, 5 stays locked.
    nakama->selfNakamaUserData->Level = 4;
    // The level is read when this is called, so a change of level after drawing needs another
    // call. Levels 3 and 4 have no marker and have to be stepped over without a lookup failing.
    manager.UnLockPath();
    EXPECT_FALSE(manager.levelItemsDictionary.Find(1)->Get()->locked->ActiveSelf());
    EXPECT_FALSE(manager.levelItemsDictionary.Find(2)->Get()->locked->ActiveSelf());
    EXPECT_TRUE(manager.levelItemsDictionary.Find(5)->Get()->locked->ActiveSelf());
    // Unlocking swaps the item's background for its open sprite, so the state shows on the item as
    // well as on the marker.
    EXPECT_EQ(manager.levelPointRewardsDictionary.Find(2)->at(0)->backGrounds->sprite,
              manager.levelPointRewardsDictionary.Find(2)->at(0)->unLockBackGround);
    EXPECT_EQ(manager.levelItemsDictionary.Find(5)->Get()->numberLevels->text, GameExtensions::ToFixFarsi("5"));
}

TEST_F(PathTest, TheWaitingChestOrThePlayersLevelIsShown) {
    // The path is empty because the waiting chest is found in the player's record alone, not on
    // the drawn path.
    ProgressionManager manager({});
    auto& noReady = world.scene.CreateObject("NoReady");
    auto& ready = world.scene.CreateObject("Ready");
    auto& text = Ui(world.scene.CreateObject("LevelText")).Add<Text>();
    nakama->selfNakamaUserData->Level = 12;
    nakama->playerProgressionState = PlayerProgressionState{};
    // The list of items is optional inside the state, so it has to be created before an entry can
    // be set.
    nakama->playerProgressionState->PlayerProgressionRewardItems.emplace();
    nakama->playerProgressionState->PlayerProgressionRewardItems->Set("progression_7", {"progression_7", false, 0});
    std::string name;
    int32_t level = 1;
    // The name and level are passed by reference and filled in by the call, and one of the object
    // arguments may be null. The level starts at 1 so that both results, 7 and later 12, are
    // visible changes.
    manager.CheckClaimedReward(&noReady, &ready, nullptr, name, level, &text);
    EXPECT_EQ(name, "progression_7");
    // The entry carries the number 7 only within its name, so the level has to be taken from
    // there.
    EXPECT_EQ(level, 7);
    EXPECT_TRUE(ready.ActiveSelf());
    EXPECT_FALSE(noReady.ActiveSelf());
    EXPECT_EQ(text.text, GameExtensions::ToFixFarsi("7") + " : " + GameExtensions::ToFixFarsi("سطح"));

    // The entry is changed in place, so the next call sees the same record with nothing waiting.
    nakama->playerProgressionState->PlayerProgressionRewardItems->Find("progression_7")->IsClaimed = true;
    manager.CheckClaimedReward(&noReady, &ready, nullptr, name, level, &text);
    EXPECT_EQ(name, "progression_7");  // kept
    // With no chest waiting the level becomes the player's own, but the name still holds the last
    // chest. Callers must therefore go by which of the two objects is active, not by whether the
    // name is empty.
    EXPECT_EQ(level, 12);
    EXPECT_FALSE(ready.ActiveSelf());
    EXPECT_TRUE(noReady.ActiveSelf());
}

}  // namespace
