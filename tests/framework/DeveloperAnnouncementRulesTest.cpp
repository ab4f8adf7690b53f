// The rules of developer announcements: the queue of an opening, the special button's choice
// and its countdown text.
#include "framework/announcements/DeveloperAnnouncementRules.h"

#include <gtest/gtest.h>

namespace {

// An expiry of 0 means no end: the personal and public entries built with this default are still
// queued at kNow.
DeveloperAnnouncement Make(std::string id, AnnouncementScope scope, int64_t expires = 0,
                           AnnouncementMode mode = AnnouncementMode::Auto) {
    DeveloperAnnouncement a;
    a.ID = std::move(id);
    a.AnnouncementScope = scope;
    a.ExpirationDate = expires;
    a.AnnouncementMode = mode;
    return a;
}

std::vector<std::string> Ids(const std::vector<DeveloperAnnouncement>& list) {
    std::vector<std::string> ids;
    for (const auto& a : list) ids.push_back(a.ID);
    return ids;
}

// A fixed present, handed to the rules as an argument, so expiry can be tested to the exact
// second.
constexpr int64_t kNow = 1'800'000'000;

class QueueTest : public ::testing::Test {
protected:
    // Insertion order matters here. n2 goes in before n1, so the expected queue shows that entries
    // keep the order in which they were added and are not sorted by ID. s-ended expires at exactly
    // kNow, which puts it on the boundary between running and ended.
    QueueTest() {
        for (auto a : {Make("s1", AnnouncementScope::Special, kNow + 1), Make("s-ended", AnnouncementScope::Special, kNow),
                       Make("s-manual", AnnouncementScope::Special, kNow + 100, AnnouncementMode::Manual)}) {
            c.Special.TryAdd(a.ID, a);
        }
        for (auto a : {Make("n2", AnnouncementScope::Personal), Make("n1", AnnouncementScope::Personal)}) c.Personal.TryAdd(a.ID, a);
        for (auto a : {Make("p1", AnnouncementScope::Public), Make("p-manual", AnnouncementScope::Public, 0, AnnouncementMode::Manual),
                       Make("p-seen", AnnouncementScope::Public)}) {
            c.Public.TryAdd(a.ID, a);
        }
    }
    DeveloperAnnouncementCollections c;
};

TEST_F(QueueTest, TheMainScreensOpeningTakesSpecialThenPersonalThenPublicUnseenAutomaticAndRunning) {
    using S = AnnouncementScope;
    // Of the three specials only s1 passes: s-ended has kNow as its expiry and an announcement
    // runs only while its expiry is later than now, and s-manual has the wrong mode. Both personal
    // ones pass, and p1 is the only public one that is neither manual nor seen.
    const auto queue = DeveloperAnnouncementRules::Queue(c, {S::Special, S::Personal, S::Public}, AnnouncementMode::Auto,
                                                         {"p-seen"}, kNow);
    EXPECT_EQ(Ids(queue), (std::vector<std::string>{"s1", "n2", "n1", "p1"}));
    // The special button's opening: no mode, so manual ones come too.
    EXPECT_EQ(Ids(DeveloperAnnouncementRules::Queue(c, {S::Special}, std::nullopt, {}, kNow)),
              (std::vector<std::string>{"s1", "s-manual"}));
    // One second earlier the ended one still runs.
    EXPECT_EQ(Ids(DeveloperAnnouncementRules::Queue(c, {S::Special}, AnnouncementMode::Auto, {}, kNow - 1)),
              (std::vector<std::string>{"s1", "s-ended"}));
    // No scopes means no announcements, even with neither a mode nor a seen list to narrow the
    // choice.
    EXPECT_TRUE(DeveloperAnnouncementRules::Queue(c, {}, std::nullopt, {}, kNow).empty());
}

// The choice has two steps. First at least one special must be running, otherwise nothing is
// advertised. Then the first unseen one is taken without looking at its own expiry, falling back
// to the last one when all are seen.
TEST_F(QueueTest, TheButtonAdvertisesTheFirstUnseenSpecialEvenWhenItHasEnded) {
    DeveloperAnnouncementCollection specials;
    for (auto a : {Make("ended", AnnouncementScope::Special, kNow - 5), Make("running", AnnouncementScope::Special, kNow + 5)}) {
        specials.TryAdd(a.ID, a);
    }
    // The seen list is passed as a callable that returns it, not as a list.
    auto none = [] { return std::vector<std::string>{}; };
    EXPECT_EQ(DeveloperAnnouncementRules::Advertised(specials, none, kNow)->ID, "ended");
    auto first = [] { return std::vector<std::string>{"ended"}; };
    EXPECT_EQ(DeveloperAnnouncementRules::Advertised(specials, first, kNow)->ID, "running");
    auto all = [] { return std::vector<std::string>{"ended", "running"}; };
    EXPECT_EQ(DeveloperAnnouncementRules::Advertised(specials, all, kNow)->ID, "running") << "the last when all are seen";
    // At kNow + 5 the later expiry equals the present, so both have ended and the result is empty
    // although both are unseen.
    EXPECT_FALSE(DeveloperAnnouncementRules::Advertised(specials, none, kNow + 5)) << "none is running";
    EXPECT_FALSE(DeveloperAnnouncementRules::Advertised({}, none, kNow));
}

TEST(DeveloperAnnouncementRulesTest, CountdownTextAndReplies) {
    // The fields run from seconds up to days, the reverse of the usual order: 4 seconds, 3
    // minutes, 2 hours, 1 day gives 04:03:02:01.
    EXPECT_EQ(DeveloperAnnouncementRules::CountdownText(86400 + 2 * 3600 + 3 * 60 + 4), "04:03:02:01");
    // Two digits are a minimum width, so 123 days are written in full and are neither cut nor
    // wrapped.
    EXPECT_EQ(DeveloperAnnouncementRules::CountdownText(123 * 86400), "00:00:00:123");
    // A time already past is clamped to zero, so no minus sign reaches the text.
    EXPECT_EQ(DeveloperAnnouncementRules::CountdownText(-3), "00:00:00:00");

    const auto empty = DeveloperAnnouncementRules::Parse("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Active);
    EXPECT_TRUE(DeveloperAnnouncementRules::Parse("null")->Announcements.empty());
    // A null reply counts as a reply without announcements, but an array at the top level is
    // refused as a whole.
    EXPECT_FALSE(DeveloperAnnouncementRules::Parse("[1]"));
    // Faults are contained at the smallest level. The bare 3 is no object and is dropped, while
    // the first entry stays with defaults for its id and order. Its expiry does not fit in 32 bits
    // and must come through unchanged.
    const auto odd = DeveloperAnnouncementRules::Parse(
        R"({"announcements": [{"id": 7, "order": "1", "media_aspect": 1, "expiration_date": 99999999999}, 3]})");
    ASSERT_EQ(odd->Announcements.size(), 1u);
    EXPECT_EQ(odd->Announcements[0].ID, "") << "a member of the wrong type keeps its default";
    EXPECT_EQ(odd->Announcements[0].Order, 0);
    EXPECT_EQ(odd->Announcements[0].MediaAspect, MediaAspect::Portrait);
    EXPECT_EQ(odd->Announcements[0].ExpirationDate, 99999999999);

    EXPECT_EQ(DeveloperAnnouncementRules::ParseSeen(R"(["a","b"])"), (std::vector<std::string>{"a", "b"}));
    // Unlike announcements, a seen list is all or nothing: one element that is no string refuses
    // the entire list.
    EXPECT_FALSE(DeveloperAnnouncementRules::ParseSeen(R"(["a",1])"));
    // Writing keeps duplicates, which can occur because the dialog may record the same
    // announcement more than once.
    EXPECT_EQ(DeveloperAnnouncementRules::WriteSeen({"a", "a"}), R"(["a","a"])");
}

}  // namespace
