// The announcement dialog and the special button as a player meets them: what is queued, what
// is recorded as seen, what the action button opens, and the countdown on the virtual clock.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/platform/PlatformServices.h"
#include "framework/announcements/Popup_DeveloperAnnouncement.h"
#include "framework/core/ServiceLocator.h"
#include "framework/announcements/DevAnnouncementHomeButton.h"
#include "server/NakamaManager.h"
#include "framework/files/PictureFolder.h"
#include "tests/framework/TinyPng.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServer.h"

#include <future>

namespace {

// The virtual clock starts here, and expiry dates in these tests are offsets from it in seconds.
constexpr int64_t kStart = 1'800'000'000;

// Stands in for the platform's way of opening addresses. It only notes each address, so a test can
// tell both which links were let through and that a refused one never arrived.
struct RecordingApps final : IExternalApps {
    std::vector<std::string> opened;
    void OpenURL(const std::string& address) override { opened.push_back(address); }
    bool StartActivity(const AppIntent&) override { return false; }
};

// Builds an announcement that runs for 100 seconds from the start and has neither a link nor a
// gift code. Tests that need those, or a shorter life, change the fields before adding it.
DeveloperAnnouncement Make(std::string id, AnnouncementType type, AnnouncementScope scope = AnnouncementScope::Public) {
    DeveloperAnnouncement a;
    a.ID = std::move(id);
    a.Title = "خبر " + a.ID;
    a.Message = "متن خبر";
    a.LinkButtonLabel = "باشه";
    a.AnnouncementType = type;
    a.AnnouncementScope = scope;
    a.ExpirationDate = kStart + 100;
    return a;
}

class DeveloperAnnouncementSceneTest : public ::testing::Test {
protected:
    // The locator has to be initialised before the manager is registered, and the manager must be
    // there before a dialog or button is built, since both work on its collections.
    DeveloperAnnouncementSceneTest() {
        ServiceLocator::Init();
        ServiceLocator::Register(nakama);
        PlatformServices::Shared().externalApps = apps;
        // The rules' clock is tied to the driver's unscaled time, cut down to whole seconds.
        // Stepping the driver therefore moves the countdowns as well, and no test has to wait in
        // real time.
        DeveloperAnnouncementRules::SetClockForTests([this] { return kStart + static_cast<int64_t>(driver.Loop().UnscaledTime()); });
    }
    // The clock's lambda holds this fixture, so it is taken out before the members go. The shared
    // services and the locator are process-wide and are emptied so that the next test starts
    // fresh.
    ~DeveloperAnnouncementSceneTest() override {
        DeveloperAnnouncementRules::SetClockForTests({});
        PlatformServices::ResetShared();
        ServiceLocator::Clear();
    }
    void Add(DeveloperAnnouncementCollection& into, const DeveloperAnnouncement& a) { into.TryAdd(a.ID, a); }
    // Opening and Setup belong together: the scopes and the mode given to Setup decide what the
    // dialog queues. No mode means that automatic and manual announcements both qualify.
    Popup_DeveloperAnnouncement& Open(std::vector<AnnouncementScope> scopes, std::optional<AnnouncementMode> mode) {
        auto& dialog = driver.OpenDialog<Popup_DeveloperAnnouncement>();
        dialog.Setup(scopes, mode);
        return dialog;
    }
    bool Up() { return driver.Coordinator().PopupIsUp<Popup_DeveloperAnnouncement>(); }
    // Declared first and so destroyed last: the manager and the recorder are released by the
    // fixture while the driver still exists.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::shared_ptr<NakamaManager> nakama = std::make_shared<NakamaManager>();
    std::shared_ptr<RecordingApps> apps = std::make_shared<RecordingApps>();
};

// The rule for being seen depends on the type: ShownOnce is recorded when it appears,
// ShownTillTakenDown not at all. The order of the two Add calls is the order in which the dialog
// shows them.
TEST_F(DeveloperAnnouncementSceneTest, EachTypeIsRecordedAsItsRuleSaysAndTheCloseButtonShowsTheNext) {
    Add(nakama->PublicDeveloperAnnouncements, Make("stays", AnnouncementType::ShownTillTakenDown));
    Add(nakama->PublicDeveloperAnnouncements, Make("once", AnnouncementType::ShownOnce));
    auto& dialog = Open({AnnouncementScope::Public}, AnnouncementMode::Auto);
    EXPECT_EQ(dialog.current->ID, "stays");
    EXPECT_EQ(driver.TextOf("Title"), "خبر stays");
    EXPECT_TRUE(nakama->SeenDeveloperAnnouncements().empty()) << "shown until taken down: never seen";
    ASSERT_TRUE(driver.Tap("CloseButton"));
    EXPECT_EQ(dialog.current->ID, "once");
    EXPECT_EQ(nakama->SeenDeveloperAnnouncements(), (std::vector<std::string>{"once"})) << "seen as soon as shown";
    // The second announcement has no close button, which leaves the action button as the way on.
    EXPECT_EQ(driver.Find("CloseButton"), nullptr);
    ASSERT_TRUE(driver.Tap("ActionButton"));  // no link, no code: the next, and there is none
    driver.Frames(2);
    EXPECT_FALSE(Up());

    // Everything seen but the one that stays; with it gone too the dialog closes at once.
    nakama->PublicDeveloperAnnouncements.Erase("stays");
    // The only announcement left is "once", which is already in the seen list, so the queue is
    // empty from the start even with all three scopes asked for.
    Open({AnnouncementScope::Special, AnnouncementScope::Personal, AnnouncementScope::Public}, AnnouncementMode::Auto);
    driver.Frames(2);
    EXPECT_FALSE(Up());
}

// One tap on the action button does several things for "linked": it records the announcement,
// opens the link, ignores the gift code and moves on to the next announcement.
TEST_F(DeveloperAnnouncementSceneTest, TheActionOpensOnlyAllowedLinksAndALinkWinsOverAGiftCode) {
    auto linked = Make("linked", AnnouncementType::ShownTillButtonTap);
    linked.Link = "https://example.org/news";
    linked.GiftCode = "GIFT";
    auto hostile = Make("hostile", AnnouncementType::ShownOnce);
    hostile.Link = "file:///etc/passwd";
    Add(nakama->PublicDeveloperAnnouncements, linked);
    Add(nakama->PublicDeveloperAnnouncements, hostile);
    auto& dialog = Open({AnnouncementScope::Public}, std::nullopt);
    ASSERT_TRUE(driver.Tap("ActionButton"));
    EXPECT_EQ(apps->opened, (std::vector<std::string>{"https://example.org/news"}));
    // The first "linked" comes from showing it and the second from the tap. "hostile" follows
    // because the same tap brought it up, and its type is recorded on showing.
    EXPECT_EQ(nakama->SeenDeveloperAnnouncements(), (std::vector<std::string>{"linked", "linked", "hostile"}))
        << "a button-tap announcement is recorded again on its tap";
    EXPECT_EQ(dialog.current->ID, "hostile");
    ASSERT_TRUE(driver.Tap("ActionButton"));
    // The count is still 1, so the tap on the second announcement handed nothing to the platform.
    EXPECT_EQ(apps->opened.size(), 1u) << "a scheme the game does not allow is refused";
    EXPECT_FALSE(Popup_DeveloperAnnouncement::IsAllowedLink("javascript:alert(1)"));
    // Web addresses are not the only ones allowed: a link with this scheme passes too.
    EXPECT_TRUE(Popup_DeveloperAnnouncement::IsAllowedLink("tarnopemtar://game?x"));
}

TEST_F(DeveloperAnnouncementSceneTest, TheSpecialButtonCountsDownAndHidesAtTheEnd) {
    auto special = Make("fest", AnnouncementType::ShownTillTakenDown, AnnouncementScope::Special);
    // Three seconds of life, short enough to step through the whole countdown.
    special.ExpirationDate = kStart + 3;
    Add(nakama->SpecialDeveloperAnnouncements, special);
    auto& button = SpecialDevAnnouncementButton::Build(Ui(driver.Stage()));
    driver.Frames(1);
    ASSERT_TRUE(button.announcement);
    // Three seconds are left. The seconds come first, as in CountdownText, and the digits are
    // shown in Persian form.
    EXPECT_EQ(button.timerText->text, "۰۳:۰۰:۰۰:۰۰");
    // A little more than one second, so that the clock, which drops fractions, has surely passed
    // the whole second and two remain.
    driver.Step(1.05);
    EXPECT_EQ(button.timerText->text, "۰۲:۰۰:۰۰:۰۰");
    // The total is now beyond 4 seconds, past the expiry at 3.
    driver.Step(3);
    EXPECT_FALSE(button.specialAnnouncementObj->ActiveSelf()) << "hidden once its time is up";
}

TEST_F(DeveloperAnnouncementSceneTest, AnIconThatArrivesAfterTheEndLeavesTheButtonHidden) {
    // The icon's download is held on the server until the announcement has ended.
    TestServer server;
    // The server's handler waits on this promise, so the test decides when the icon arrives. The
    // future is shared because the handler is copyable and may run for more than one request.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the handler counts on a different thread from the one that reads it here.
    std::atomic<int> served{0};
    server.OnHttp("GET", "/healthcheck", [&, released](const TestHttpRequest&) {
        released.wait();
        ++served;
        return TestHttpReply::Raw(200, kTinyPng, "image/png");
    });
    auto special = Make("late", AnnouncementType::ShownTillTakenDown, AnnouncementScope::Special);
    special.ExpirationDate = kStart + 2;
    special.IconURL = server.HttpUrl() + "/healthcheck?icon=late";
    Add(nakama->SpecialDeveloperAnnouncements, special);
    auto& button = SpecialDevAnnouncementButton::Build(Ui(driver.Stage()));
    // The announcement ends after 2 seconds, so this step takes the button past its end while the
    // icon is still on its way.
    driver.Step(3);
    EXPECT_FALSE(button.specialAnnouncementObj->ActiveSelf());

    // From here the reply can be sent. Everything after this line checks what the late arrival
    // does.
    release.set_value();
    // Kept under the announcement's key once the download is in.
    const auto kept = driver.DataPath() / "pictures" / PictureFolder::FileNameFor("late");
    // The download takes real time while frames are virtual, so the loop keeps running frames
    // until the file exists. The limit makes a download that never lands fail the next check
    // instead of hanging the test.
    for (int i = 0; i < 20000 && !std::filesystem::exists(kept); ++i) driver.Frames(1);
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_GE(served, 1);
    // The file can appear before the button has been handed its icon, so a few more frames give
    // that last step time to run.
    driver.Frames(3);
    EXPECT_FALSE(button.specialAnnouncementObj->ActiveSelf()) << "the late icon must not show an ended announcement";
}

}  // namespace
