// Developer announcements against the test server: the fetch, its filters and order, the
// personal ones from notifications and the seen list's file.
#include <gtest/gtest.h>

#include "engine/Console.h"
#include "framework/files/FileUtils.h"
#include "server/BackendRPCId.h"
#include "tests/server/ServerTestFixture.h"

namespace {

// Connects a player and sets the level to 5 by hand, so an announcement with unlock_level 5 is
// shown and one with 6 is held back.
struct DeveloperAnnouncementsTest : ServerTest {
    DeveloperAnnouncementsTest() {
        EXPECT_EQ(Connect(), ConnectCompleteStatus::OK);
        nakama->selfNakamaUserData = std::make_shared<NakamaUserData>();
        nakama->selfNakamaUserData->Level = 5;
    }
    // Sets what later fetches receive; a further call replaces the reply. The payload is captured
    // by value because the handler outlives this call.
    void Reply(std::string payload) {
        server.OnRpc(BackendRPCId::RPCIdGetDeveloperAnnouncementData,
                     [payload](const TestRpcCall&) { return TestRpcReply::Ok(payload); });
    }
    // Ids are listed in the collection's own order, so comparing them checks the sorting as well
    // as the content.
    static std::vector<std::string> Ids(const DeveloperAnnouncementCollection& collection) {
        std::vector<std::string> ids;
        for (const auto& [id, announcement] : collection) ids.push_back(id);
        return ids;
    }
};

TEST_F(DeveloperAnnouncementsTest, TheFetchKeepsWhatThePlayersLevelUnlocksInOrder) {
    // Scope 0 goes to the public list and scope 2 to the special one, while "mine" with scope 1 is
    // left out. "p2" comes first in the reply but sorts behind order 1; "p1" and "p1b" tie and
    // keep the reply's order. A missing unlock_level holds nothing back.
    Reply(R"({"active": true, "announcements": [
        {"id": "p2", "order": 2, "announcement_scope": 0, "unlock_level": 5},
        {"id": "p1", "order": 1, "announcement_scope": 0},
        {"id": "p1b", "order": 1, "announcement_scope": 0},
        {"id": "high", "order": 0, "announcement_scope": 0, "unlock_level": 6},
        {"id": "mine", "order": 0, "announcement_scope": 1},
        {"id": "s1", "order": 3, "announcement_scope": 2, "title": "جشنواره", "expiration_date": 2000000000}]})");
    nakama->PersonalDeveloperAnnouncements.TryAdd("old", {});
    Await(nakama->GetDeveloperAnnouncementData());
    EXPECT_EQ(Ids(nakama->PublicDeveloperAnnouncements), (std::vector<std::string>{"p1", "p1b", "p2"}));
    EXPECT_EQ(Ids(nakama->SpecialDeveloperAnnouncements), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(nakama->SpecialDeveloperAnnouncements.Find("s1")->Title, "جشنواره");
    EXPECT_TRUE(nakama->PersonalDeveloperAnnouncements.Empty()) << "a fetch drops the personal ones";

    // An inactive reply, in capitals this time, empties everything.
    Reply(R"({"Active": false, "Announcements": [{"id": "p1", "announcement_scope": 0}]})");
    // The reply does carry a public announcement, so the empty result comes from the inactive flag
    // and not from an empty list.
    Await(nakama->GetDeveloperAnnouncementData());
    EXPECT_TRUE(nakama->DeveloperAnnouncementCollectionsNow().Empty());

    // A failed call keeps what there was.
    Reply(R"({"announcements": [{"id": "p9"}]})");
    // "p9" has no scope and its reply no active flag, yet it ends up public: absent values count
    // as scope 0 and active.
    Await(nakama->GetDeveloperAnnouncementData());
    server.OnRpc(BackendRPCId::RPCIdGetDeveloperAnnouncementData,
                 [](const TestRpcCall&) { return TestRpcReply{false, "", 13, "boom"}; });
    auto failing = nakama->GetDeveloperAnnouncementData();
    // The loop is run until the task completes, so that its fault can be checked on the task
    // itself.
    RunUntil([&] { return failing.IsCompleted(); });
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(Ids(nakama->PublicDeveloperAnnouncements), (std::vector<std::string>{"p9"}));

    // So does a reply that is no JSON object, with a line in the log.
    ConsoleCapture console;
    Reply("<html>502 Bad Gateway</html>");
    // The call itself succeeds here and only its body is unusable, so the task is awaited normally
    // and the old lists stay.
    Await(nakama->GetDeveloperAnnouncementData());
    EXPECT_EQ(Ids(nakama->PublicDeveloperAnnouncements), (std::vector<std::string>{"p9"}));
    EXPECT_TRUE(console.Contains("developer announcements: the reply is no JSON object"));
}

TEST_F(DeveloperAnnouncementsTest, PersonalOnesComeOnceEachUnderTheirNotificationsId) {
    // The notification's id replaces the "x" inside the content. A second announcement under "n1"
    // is refused and the first one's title stays; text that is not JSON adds nothing.
    EXPECT_TRUE(nakama->AddPersonalDeveloperAnnouncement("n1", R"({"id": "x", "title": "برای تو"})"));
    EXPECT_FALSE(nakama->AddPersonalDeveloperAnnouncement("n1", R"({"id": "y"})"));
    EXPECT_FALSE(nakama->AddPersonalDeveloperAnnouncement("n2", "not json"));
    ASSERT_EQ(nakama->PersonalDeveloperAnnouncements.Count(), 1u);
    EXPECT_EQ(nakama->PersonalDeveloperAnnouncements.Find("n1")->ID, "n1");
    EXPECT_EQ(nakama->PersonalDeveloperAnnouncements.Find("n1")->Title, "برای تو");
}

TEST_F(DeveloperAnnouncementsTest, TheSeenListGrowsInItsFileAndSurvivesANewFacade) {
    EXPECT_TRUE(nakama->SeenDeveloperAnnouncements().empty());
    // Called with a list, the method appends to what was seen; without arguments it reads. Repeats
    // are not merged, so adding "a" twice stores it twice.
    nakama->SeenDeveloperAnnouncements(std::vector<std::string>{"a"});
    nakama->SeenDeveloperAnnouncements(std::vector<std::string>{"a"});
    EXPECT_EQ(FileUtils::ReadTextData("SeenDeveloperAnnouncements"), R"(["a","a"])");
    // The new manager was never told of the list, so what it returns must come from the file. That
    // read also gives it the copy it falls back on below.
    auto next = std::make_shared<NakamaManager>();
    EXPECT_EQ(next->SeenDeveloperAnnouncements(), (std::vector<std::string>{"a", "a"}));
    // A file of something else keeps the list in memory.
    FileUtils::WriteData(R"({"a": 1})", "SeenDeveloperAnnouncements");
    EXPECT_EQ(next->SeenDeveloperAnnouncements(), (std::vector<std::string>{"a", "a"}));
}

}  // namespace
