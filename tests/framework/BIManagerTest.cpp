/*
 * Checks what BIManager reports to its analytics services by reading back the calls that a
 * recording platform collects. The tests build the manager with Make, call it, and compare the
 * recorded sends through Last, platform.Sent or platform.DesignIds. Level and XP reach the manager
 * through a NakamaManager in the ServiceLocator, so a test that needs them calls LoggedIn first.
 * Firebase events go out only once StartFirebase has run its frames, while the other services need
 * no such step.
 */
#include "framework/analytics/BIManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"
#include "framework/platform/FirebaseManager.h"
#include "server/NakamaManager.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "tests/framework/RecordingPlatform.h"

namespace {

class BIManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<BIManager> Make(Market market = Market::Myket, bool developerMode = false) {
        auto bi = std::make_shared<BIManager>(market, developerMode);
        ServiceLocator::Register(bi);
        return bi;
    }
    // A facade with the own profile, as after login.
    std::shared_ptr<NakamaManager> LoggedIn(int32_t level, int64_t xp, bool connected = true) {
        // The registry and the caller share this object, so a test can change the profile later
        // through the returned pointer and the manager sees the change.
        auto nakama = std::make_shared<NakamaManager>();
        nakama->IsConnected = connected;
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>();
        nakama->selfNakamaUserData->Level = level;
        nakama->selfNakamaUserData->XP = xp;
        ServiceLocator::Register(nakama);
        return nakama;
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The frames are needed
    // because the component becomes initialized while the scene runs, not when it is added.
    void StartFirebase() {
        auto& object = world.scene.CreateObject("Firebase");
        object.AddComponent<FirebaseManager>().IsActive = true;
        world.RunFrames(3);
        ASSERT_TRUE(FirebaseManager::IsInitialized());
    }
    // Gives the fields of the latest matching call, or JSON null when none was recorded. Indexing
    // that null yields null again, so a missing send shows up as a failed comparison rather than a
    // crash.
    nlohmann::ordered_json Last(const std::string& service, const std::string& call) {
        auto sent = platform.Sent(service, call);
        if (sent.empty()) return nullptr;
        return sent.back().fields;
    }

    FrameworkTestWorld world;
    // Must stay below world: members are built in the order of declaration, and this one takes the
    // path of world's data folder.
    RecordingPlatform platform{world.data.path};
};

TEST_F(BIManagerTest, DesignEventIdsKeepPartsUpToTheLastNonEmptyOne) {
    struct Case {
        const char* name;
        std::vector<std::string> parts;
        std::string id;
    };
    // Empty parts are dropped only after the last non-empty one; those before it keep their
    // separator. With "Party", "Invite Sent", "", "", "7" the two gaps leave three colons in a
    // row, giving "Party:Invite Sent:::7".
    const std::vector<Case> cases{
        {"first part alone", {"Shop", "", "", "", ""}, "Shop"},
        {"gap before the third", {"A", "", "C", "", ""}, "A::C"},
        {"gaps before the fifth", {"Party", "Invite Sent", "", "", "7"}, "Party:Invite Sent:::7"},
        {"all five", {"a", "b", "c", "d", "e"}, "a:b:c:d:e"},
        {"empty first part still leads", {"", "Use", "", "", ""}, ":Use"},
    };
    auto bi = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bi->GameAnalyticsDesign(c.parts[0], c.parts[1], c.parts[2], c.parts[3], c.parts[4]);
        auto ids = platform.DesignIds();
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.back(), c.id);
        // The custom fields travel with the event; Store holds the market's name, here the default
        // of Make.
        EXPECT_EQ(Last("gameanalytics", "design")["fields"], (nlohmann::ordered_json{{"Store", "Myket"}}));
    }
}

// An amount under one is raised to one, so both 0 and -30 are sent as 1 while 250 passes
// unchanged. With useLevelAsId the given id is ignored: level 12 gives "12", and without a profile
// the id is empty rather than "given".
TEST_F(BIManagerTest, ResourceAmountsBelowOneAreSentAsOneAndTheLevelCanBeTheItemId) {
    struct Case {
        const char* name;
        bool source;
        int amount;
        bool useLevelAsId;
        bool loggedIn;
        float sentAmount;
        std::string flow;
        std::string itemId;
    };
    const std::vector<Case> cases{
        {"zero", true, 0, false, false, 1, "source", "given"},
        {"negative", false, -30, false, false, 1, "sink", "given"},
        {"plain", false, 250, false, false, 250, "sink", "given"},
        {"level as id before login", true, 5, true, false, 5, "source", ""},
        {"level as id after login", true, 5, true, true, 5, "source", "12"},
    };
    auto bi = Make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an emptied registry, so that a facade registered by another row
        // cannot supply a level to a "before login" row. The manager has to be registered again
        // after that.
        ServiceLocator::Clear();
        ServiceLocator::Init();
        ServiceLocator::Register(bi);
        if (c.loggedIn) LoggedIn(12, 0);
        bi->GameAnalyticsResource(c.source, CurrencyType::Gem, c.amount, "Hint", c.useLevelAsId, "given");
        auto sent = Last("gameanalytics", "resource");
        ASSERT_FALSE(sent.is_null());
        EXPECT_EQ(sent["flow"], c.flow);
        EXPECT_EQ(sent["currency"], "Gem");
        EXPECT_FLOAT_EQ(sent["amount"].get<float>(), c.sentAmount);
        EXPECT_EQ(sent["item_type"], "Hint");
        EXPECT_EQ(sent["item_id"], c.itemId);
    }
}

TEST_F(BIManagerTest, PurchaseAmountsRoundHalvesToEven) {
    struct Case {
        const char* name;
        float price;
        int business;  // price / 100
        int firebase;  // price / 10000
    };
    const std::vector<Case> cases{
        {"2.5 goes down", 250, 2, 0},
        {"3.5 goes up", 350, 4, 0},
        {"123.45", 12345, 123, 1},
        {"quotient 2.5 for the platform", 25000, 250, 2},
        {"quotient 3.5 for the platform", 35000, 350, 4},
    };
    // Without this the FirebasePurchase calls below would record nothing.
    StartFirebase();
    auto bi = Make(Market::Bazaar);
    // The level comes back as the cart type, as the text "9".
    LoggedIn(9, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bi->GameAnalyticsPurchase(c.price, "Purchase", "gem_pack");
        auto business = Last("gameanalytics", "business");
        EXPECT_EQ(business["amount"], c.business);
        EXPECT_EQ(business["currency"], "USD");
        EXPECT_EQ(business["cart_type"], "9");

        bi->FirebasePurchase(c.price, "gem_pack", "tx-1");
        auto purchase = Last("firebase", "event");
        EXPECT_EQ(purchase["name"], "purchase");
        const auto& p = purchase["parameters"];
        // ordered_json keeps the order of insertion, so the collected keys show the order in which
        // the parameters were added, which is checked along with their names.
        std::vector<std::string> order;
        for (const auto& [key, value] : p.items()) order.push_back(key);
        EXPECT_EQ(order, (std::vector<std::string>{"transaction_id", "affiliation", "currency", "value", "items"}));
        // The affiliation is the name of the market given to Make, not a fixed text.
        EXPECT_EQ(p["affiliation"], "Bazaar");
        EXPECT_EQ(p["value"], c.firebase);
        EXPECT_EQ(p["items"][0]["price"], c.firebase);
    }
}

TEST_F(BIManagerTest, PlatformEventsWaitForThePlatformToBeReady) {
    auto bi = Make();
    bi->FirebasePurchase(25000, "gem_pack", "tx");
    bi->FirebaseCostumeEvent("app_open");
    EXPECT_TRUE(platform.Sent("firebase", "event").empty());

    StartFirebase();
    bi->FirebaseCostumeEvent("first_open");
    // The written types decide the outcome: a plain 3 would be a 32-bit integer and go out as the
    // text "3". The bool becomes the text "True", with a capital letter.
    FirebaseParameters parameters{{"count", int64_t{3}}, {"ratio", 0.5}, {"small", int32_t{7}}, {"flag", true}};
    bi->FirebaseCostumeEvent("custom", parameters);
    auto events = platform.Sent("firebase", "event");
    // Events raised before Firebase was ready are dropped, not queued: only "first_open" and
    // "custom" are here, and the earlier purchase and "app_open" never arrive.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].fields["parameters"], nlohmann::ordered_json::object());
    // 64-bit integers and doubles keep their type; a 32-bit integer travels as text.
    EXPECT_EQ(events[1].fields["parameters"].dump(), R"({"count":3,"ratio":0.5,"small":"7","flag":"True"})");
}

TEST_F(BIManagerTest, AttributionEventsComeFromTheConfigurationAsset) {
    auto bi = Make();
    bi->TrackAdTraceEvent("app_open");
    bi->TrackMetrixEvent("app_open");
    bi->TrackAdTracePurchaseEvent("purchase_success", 49000, "tx-9");
    bi->TrackMetrixPurchaseEvent("purchase_success", 49000);
    bi->TrackAdTraceEvent("not_an_event");
    bi->TrackMetrixEvent("not_an_event");

    // Three calls were made for each service but two are recorded, because a name that the
    // configuration does not list sends nothing.
    auto adtrace = platform.Sent("adtrace");
    ASSERT_EQ(adtrace.size(), 2u);
    EXPECT_EQ(adtrace[0].fields, (nlohmann::ordered_json{{"token", "e4kv9j"}}));
    EXPECT_EQ(adtrace[1].fields["token"], "q9md4v");
    EXPECT_EQ(adtrace[1].fields["revenue"], 49000.0);
    EXPECT_EQ(adtrace[1].fields["currency"], "Toman");
    EXPECT_EQ(adtrace[1].fields["transaction_id"], "tx-9");
    auto metrix = platform.Sent("metrix");
    ASSERT_EQ(metrix.size(), 2u);
    EXPECT_EQ(metrix[0].fields["slug"], "himoz");
    // The whole object is compared, so an extra field would fail too. Metrix takes its currency as
    // a number, whereas AdTrace above gets a name.
    EXPECT_EQ(metrix[1].fields, (nlohmann::ordered_json{{"slug", "ducek"}, {"amount", 49000.0}, {"currency", 0}}));
    EXPECT_EQ(bi->metrixToken, "wovtehqsiplunar");
    // The token and this count mirror the configuration asset and have to change together with it.
    EXPECT_EQ(bi->adTraceEvents.size(), 11u);
}

TEST_F(BIManagerTest, DeveloperBuildSetsNothingUp) {
    // The capture has to exist before Make, since the state message is logged while the manager is
    // being set up.
    ConsoleCapture capture;
    auto bi = Make(Market::Website, true);
    bi->TrackAdTraceEvent("app_open");
    bi->TrackMetrixPurchaseEvent("purchase_success", 1000);
    EXPECT_TRUE(platform.Sent("adtrace").empty());
    EXPECT_TRUE(platform.Sent("metrix").empty());
    EXPECT_TRUE(platform.Sent("gameanalytics", "initialize").empty());
    // The Website argument does not take effect here: a developer build reports Bazaar as its
    // market.
    EXPECT_EQ(bi->market, Market::Bazaar);
    EXPECT_TRUE(bi->customFields.empty());
    EXPECT_TRUE(capture.Contains("BI Packages State: Sandbox build"));
}

TEST_F(BIManagerTest, OnboardingStepsAreReportedOncePerInstallation) {
    auto bi = Make();
    EXPECT_TRUE(bi->OnboardingActionHappened(onboardingStates::DisplaySplash));
    EXPECT_FALSE(bi->OnboardingActionHappened(onboardingStates::DisplaySplash));
    // The id joins the step's name and number with the XP, which is 0 here as no profile was set
    // up. One entry after two calls shows that the refused repeat sent nothing.
    EXPECT_EQ(platform.DesignIds(), (std::vector<std::string>{"Onboarding:DisplaySplash_1:0"}));

    // A restart reads the flag back from the disk, even without a save at quit.
    StoredSettings::ResetShared();
    auto afterRestart = Make();
    EXPECT_FALSE(afterRestart->OnboardingActionHappened(onboardingStates::DisplaySplash));
    // The recorder outlives both managers, so a count of one covers the time before and after the
    // restart.
    EXPECT_EQ(platform.DesignIds().size(), 1u);
}

TEST_F(BIManagerTest, OnboardingWhileConnectedCarriesTheXpOnlyBelowOneHundred) {
    struct Case {
        const char* name;
        onboardingStates step;
        int64_t xp;
        bool hasProfile;
        std::vector<std::string> sent;
    };
    // Each row needs a step of its own, because the flag stored for a used step would make the
    // next call return false. XP 40 is sent as the last part, 100 sends nothing, and a missing
    // profile counts as 0 although the facade is connected.
    const std::vector<Case> cases{
        {"new player", onboardingStates::DisplayMainPanel, 40, true, {"Onboarding:DisplayMainPanel_5:40"}},
        {"at one hundred", onboardingStates::TapArenasButton, 100, true, {}},
        {"profile not read yet", onboardingStates::StartMatch, 0, false, {"Onboarding:StartMatch_14:0"}},
    };
    auto bi = Make();
    auto nakama = LoggedIn(3, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform.outbox->Clear();
        nakama->selfNakamaUserData = nullptr;
        if (c.hasProfile) {
            nakama->selfNakamaUserData = std::make_shared<NakamaUserData>();
            nakama->selfNakamaUserData->XP = c.xp;
        }
        // The result tells that the step is new, not that an event went out: it is true at 100 XP
        // as well.
        EXPECT_TRUE(bi->OnboardingActionHappened(c.step));
        EXPECT_EQ(platform.DesignIds(), c.sent);
        EXPECT_EQ(StoredSettings::Shared().GetInt(MemberName(c.step)), 1);  // the flag is set either way
    }
}

TEST_F(BIManagerTest, TypedRemoteConfigurationGivesTheDefaultForEmptyOrForeignValues) {
    // The cast is unchecked and holds only as long as RecordingPlatform installs this type as its
    // analytics service.
    std::static_pointer_cast<GameAnalyticsStandin>(platform.services.gameAnalytics)
        ->SetRemoteConfig({{"MMRTest1", "3"}, {"Empty", ""}, {"Broken", "{not json"}, {"Text", "\"on\""},
                           {"ArenaTest", "TestCase"}});
    auto bi = Make();
    // Values are read as JSON text. "3" parses to a number; an empty, absent or malformed value,
    // or one of another type such as the quoted "on", gives the default of the requested type, 0
    // for int.
    EXPECT_EQ(bi->GetRemoteConfigsValue<int>("MMRTest1"), 3);
    EXPECT_EQ(bi->GetRemoteConfigsValue<int>("Empty"), 0);
    EXPECT_EQ(bi->GetRemoteConfigsValue<int>("Absent"), 0);
    EXPECT_EQ(bi->GetRemoteConfigsValue<int>("Broken"), 0);
    EXPECT_EQ(bi->GetRemoteConfigsValue<int>("Text"), 0);
    EXPECT_EQ(bi->GetRemoteConfigsValue<std::string>("Text"), "on");
    EXPECT_FALSE(BIManagerExtensions::IsArenaTestDefault());
}

}  // namespace
