/*
 * Runs the connection check against small local web servers and records each verdict it reports. A
 * verdict of true needs one site that answers with a status below 400, while false has to wait
 * until all sites have failed. The later tests cover the repeating loop: switching it off,
 * switching it on twice and destroying its object. Site and Checker do the set-up, and each test
 * then advances its world and reads the list of reports.
 */
#include "framework/network/InternetChecker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "tests/framework/NetworkTestWorld.h"
#include "tests/support/TestServer.h"

namespace {

// Nothing listens on port 1 of the loopback address: a probe there fails at once.
constexpr const char* kRefused = "http://127.0.0.1:1/";

// A web site on 127.0.0.1 that answers HEAD requests with `status`, after `delay` seconds.
std::unique_ptr<TestServer> Site(int status, double delay = 0) {
    auto site = std::make_unique<TestServer>();
    site->OnHttp("HEAD", "/healthcheck", [status](const TestHttpRequest&) { return TestHttpReply::Raw(status, ""); });
    if (delay > 0) site->Delay("HEAD /healthcheck", delay);
    return site;
}

std::string Address(const TestServer& site) { return site.HttpUrl() + "/healthcheck"; }

// A template because the tests use two world types that both offer a scene. The callback keeps a
// reference to `reports`, so the checker must not report after that vector is gone.
template <typename World>
InternetChecker& Checker(World& world, std::vector<std::string> addresses, std::vector<bool>& reports) {
    auto& checker = world.scene.CreateObject("ClientCoordinator").template AddComponent<InternetChecker>();
    checker.checkAddresses = std::move(addresses);
    checker.onChecked = [&reports](bool available) { reports.push_back(available); };
    // Switched on last: this starts the loop, which needs the addresses and the callback in place.
    checker.SetDoCheck(true);
    return checker;
}

TEST(InternetCheckerTest, OneWorkingSiteKeepsTheConnectionWhenAnotherFailsFirst) {
    NetworkTestWorld world;
    auto failing = Site(500);
    auto slowButUp = Site(200, 0.3);
    std::vector<bool> reports;
    // The 500 and the refused connection come back well before the 0.3 second reply. If the first
    // failure decided the result, the list would hold false instead of true.
    Checker(world, {Address(*failing), kRefused, Address(*slowButUp)}, reports);
    ASSERT_TRUE(world.RunFor(10, [&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<bool>{true});
}

TEST(InternetCheckerTest, TheLossIsReportedOnceEverySiteHasFailed) {
    NetworkTestWorld world;
    auto refusing = Site(503);
    auto slowAndDown = Site(404, 0.3);
    std::vector<bool> reports;
    // The wall clock, not the loop's frame time: a report made late in a frame carries the
    // frame's start time, up to a frame before the slow site actually answered.
    auto started = std::chrono::steady_clock::now();
    // The clock is read before the checker starts, so the measured wait covers the slow site's
    // whole 0.3 seconds. The other two fail early and must not bring the verdict forward.
    Checker(world, {Address(*refusing), kRefused, Address(*slowAndDown)}, reports);
    ASSERT_TRUE(world.RunFor(10, [&] { return !reports.empty(); }));
    EXPECT_EQ(reports, std::vector<bool>{false});
    std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited.count(), 0.3) << "decided before the slow site answered";
}

TEST(InternetCheckerTest, StatusesBelowFourHundredMeanConnected) {
    struct Case {
        const char* name;
        int status;
        bool connected;
    };
    // The rows sit on both sides of the limit: 399 still counts as connected and 400 does not. A
    // redirect counts as an answer in its own right.
    const std::vector<Case> cases{
        {"ok", 200, true}, {"redirect", 302, true}, {"last success", 399, true},
        {"first client error", 400, false}, {"server error", 500, false},
    };
    NetworkTestWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto site = Site(c.status);
        std::vector<bool> reports;
        auto& checker = Checker(world, {Address(*site)}, reports);
        ASSERT_TRUE(world.RunFor(10, [&] { return !reports.empty(); }));
        EXPECT_EQ(reports, std::vector<bool>{c.connected});
        // The world outlives this row but `reports` does not. A loop left running would push its
        // next result into a destroyed vector and mix with the next row's checker.
        checker.SetDoCheck(false);
    }
}

TEST(InternetCheckerTest, SwitchingOffStopsTheLoopInItsWait) {
    FrameworkTestWorld world;
    RecordingPlatform platform{world.data.path};
    std::vector<bool> reports;
    auto& checker = Checker(world, {kRefused}, reports);
    ASSERT_TRUE(world.loop.RunUntil([&] { return !reports.empty(); }, 1000));
    checker.SetDoCheck(false);
    world.RunFrames(60 * 25);  // two and a half cycles
    // The first cycle reported before the switch-off. A loop still alive would have added reports
    // at about 10 and 20 seconds.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(checker.IsRunning());
}

TEST(InternetCheckerTest, SwitchingOnTwiceLeavesOneLoop) {
    FrameworkTestWorld world;
    RecordingPlatform platform{world.data.path};
    std::vector<bool> reports;
    auto& checker = Checker(world, {kRefused}, reports);
    // Checker has already switched the loop on, so this is the second request. Two loops side by
    // side would give about six reports in the same time instead of three.
    checker.SetDoCheck(true);
    // Cycles start at 0, 10 and 20 seconds (plus the time a probe takes).
    world.RunFrames(60 * 25);
    EXPECT_EQ(reports.size(), 3u);
}

TEST(InternetCheckerTest, DestroyingTheObjectEndsTheLoopWithoutAReport) {
    FrameworkTestWorld world;
    RecordingPlatform platform{world.data.path};
    auto slow = Site(200, 0.5);
    std::vector<bool> reports;
    auto& checker = Checker(world, {Address(*slow)}, reports);
    // Two frames let the probe start, so the object is destroyed while the site still holds back
    // its reply.
    world.RunFrames(2);
    checker.GetGameObject().Destroy();
    world.RunFrames(2);
    // The site delays in real time, not in world frames, so the test really sleeps: 700 ms is past
    // the 500 ms reply. The frames that follow would deliver a late report if one were still
    // pending.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    world.RunFrames(5);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
