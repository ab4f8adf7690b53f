// The desktop's stand-ins for the two ad networks through the ad service: the placeholder ad
// pays when watched to the end and not when closed early, and no ad is ready while ads are
// switched off or the connectivity probe says the internet is unreachable.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "economy/AdManager.h"
#include "economy/Popup_PlaceholderAd.h"
#include "engine/Console.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/ads/DesktopAdPlayer.h"
#include "tests/support/SceneDriver.h"

namespace {

// Shows the placeholder ad through the real ad manager with every outside condition fixed. The
// world installs the presenter that puts the popup up, resets the reachability and the stored
// switch, and only then builds the manager. A fixed draw takes the place of chance, so a test
// picks its network by number. Tests call ShowAd with a callback that counts rewards, move the
// virtual clock and tap a button.
struct DesktopAdsWorld {
    explicit DesktopAdsWorld(int draw) {
        DesktopAdPlayer::InstallPresenter([](DesktopAdPlayer::Showing showing) {
            return Popup_PlaceholderAd::Present(std::move(showing));
        });
        DesktopAdPlayer::SetReachable(true);
        StoredSettings::Shared().DeleteKey(DesktopAdPlayer::kAdsEnabledKey);
        // The draw ignores its range: 10 gives the first network and 90 the second in the cases
        // below.
        ads = std::make_shared<AdManager>(AdNetworks::Desktop(), AdScheduling::HelperDelay(), [draw](int, int) { return draw; });
        driver.Frames(3);  // the requests are filled
    }
    // The presenter, reachability and stored switch outlive this object, so they are put back for
    // the next world.
    ~DesktopAdsWorld() {
        DesktopAdPlayer::InstallPresenter({});
        DesktopAdPlayer::SetReachable(true);
        StoredSettings::Shared().DeleteKey(DesktopAdPlayer::kAdsEnabledKey);
    }
    // Null when no popup is up, and also when the top one is of another type.
    Popup_PlaceholderAd* Ad() { return dynamic_cast<Popup_PlaceholderAd*>(driver.Coordinator().currentPopup()); }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::shared_ptr<AdManager> ads;
    int rewards = 0;
};

}  // namespace

TEST(DesktopAdsSceneTest, PlaceholderPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        int draw;
        double watchSeconds;
        int rewards;
    };
    const Case cases[] = {
        {"first network, watched", 10, Popup_PlaceholderAd::kSeconds + 0.5, 1},
        {"first network, closed early", 10, 2, 0},
        {"second network, watched", 90, Popup_PlaceholderAd::kSeconds + 0.5, 1},
        {"collected after watching", 10, Popup_PlaceholderAd::kSeconds + 0.5, 1},
        {"second network, closed early", 90, 1, 0},
    };
    // A new world for each case starts the reward count at 0 again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopAdsWorld world(c.draw);
        world.ads->ShowAd(AdType::Gem, [&world] { ++world.rewards; });
        world.driver.Frames(3);
        ASSERT_NE(world.Ad(), nullptr) << "the placeholder ad is up";
        world.driver.Step(c.watchSeconds);
        EXPECT_EQ(world.driver.Find("CollectButton") != nullptr, c.rewards == 1) << "collecting is offered at the end";
        // The rfind at position 0 is a prefix test, so only "collected after watching" taps
        // CollectButton. The other watched cases show that closing after the end pays as well.
        ASSERT_TRUE(world.driver.Tap(std::string(c.name).rfind("collected", 0) == 0 ? "CollectButton" : "CloseButton"));
        world.driver.Frames(3);
        EXPECT_EQ(world.Ad(), nullptr);
        EXPECT_EQ(world.rewards, c.rewards);
        // Tells an unpaid early close from an ad that never came.
        EXPECT_FALSE(world.console.Contains(AdManager::kNoAdIsReady));
    }
}

TEST(DesktopAdsSceneTest, NoAdIsReadyWhileSwitchedOffOrOffline) {
    struct Case {
        const char* name;
        bool switchedOff;
        bool reachable;
    };
    for (const Case& c : {Case{"switched off in the settings", true, true}, Case{"the probe says offline", false, false}}) {
        SCOPED_TRACE(c.name);
        DesktopAdsWorld world(10);
        // The constructor has already run the frames that fill the requests, so both conditions
        // must count at the moment of showing.
        if (c.switchedOff) StoredSettings::Shared().SetInt(DesktopAdPlayer::kAdsEnabledKey, 0);
        DesktopAdPlayer::SetReachable(c.reachable);
        world.ads->ShowAd(AdType::Gem, [&world] { ++world.rewards; });
        world.driver.Frames(6);
        EXPECT_EQ(world.Ad(), nullptr);
        EXPECT_TRUE(world.console.Contains(AdManager::kNoAdIsReady));
        EXPECT_EQ(world.rewards, 0);
    }
}
