// The tutorial-video reward against the test server: eligibility from the stored record alone,
// the glowing offer, the video with or without its skip control, the one claim at the video's
// end, the audio switches put back as they were, and the shown flag on every close.
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "framework/audio/AudioManager.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/ui/Ui.h"
#include "rewards/Panel_TutorialVideo.h"
#include "rewards/Popup_VideoTutorial.h"
#include "rewards/VideoTutorialRewardButton.h"
#include "tests/rewards/FreeRewardsWorld.h"

namespace {

// The reward configuration is fetched while the world is built, because the offer and the claim
// checks compare against videoTutorialRewardData.
struct TutorialWorld : FreeRewardsWorld {
    TutorialWorld() {
        auto fetching = nakama->GetVideoTutorialRewardConfig();
        // The fetch completes only as the world runs. EXPECT is used because the ASSERT macros
        // return from the function, which a constructor does not allow.
        EXPECT_TRUE(RunUntil([&] { return fetching.IsCompleted(); }));
        fetching.GetResult();
        // The shown flag is a stored preference, so it is cleared here; a true value later in a
        // test then comes from that test's own video.
        PlayerPrefsData::SetIsTutorialVideoShown(false);
    }

    // Writes the claim record for the world's own player straight into the server's storage. It
    // has to be called before Button(), which reads eligibility as it settles.
    void StoreClaimRecord(const std::string& value) {
        TestStorageObject record;
        record.collection = "Rewards";
        record.key = "video_tutorial_reward";
        record.userId = me;
        record.value = value;
        server.World().PutObject(record);
    }
    // Each call builds another button, so a test calls this once and keeps the reference.
    VideoTutorialRewardButton& Button() {
        auto& button = VideoTutorialRewardButton::Build(Ui(driver.Stage()));
        Settle();
        return button;
    }
    // Gives null when the panel is not up, which the tests also use to check that the video has
    // closed.
    Panel_TutorialVideo* Video() {
        auto [up, video] = driver.Coordinator().GetIfPanelIsUp<Panel_TutorialVideo>(1);
        return up ? video : nullptr;
    }
    // An object that no longer exists counts as not shown, just like an inactive one.
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }
    // Plays the video to its end (its still stands for it for its length).
    void WatchToTheEnd() {
        // Video() is used unchecked, so the panel must be up when this is called. The extra half
        // second carries the clock past the end instead of stopping exactly on it.
        driver.Step(Video()->videoPlayer->Length() + 0.5);
        Settle();
    }
};

}  // namespace

TEST(VideoTutorialSceneTest, OfflineTheButtonIsHidden) {
    TutorialWorld world;
    world.driver.Coordinator().clientState = PemtarClientState::Offline;
    auto& button = world.Button();
    EXPECT_FALSE(button.button->GetGameObject().ActiveSelf());
    EXPECT_EQ(world.Procedures("video_tutorial_reward_claim"), 0u);
}

TEST(VideoTutorialSceneTest, WithoutTheRecordTheButtonGlowsAndOffersTheReward) {
    TutorialWorld world;
    ASSERT_NE(world.nakama->videoTutorialRewardData, nullptr);
    EXPECT_EQ(world.nakama->videoTutorialRewardData->Rewards, (std::vector<VirtualCurrency>{{CurrencyType::Coin, 300}}));
    auto& button = world.Button();
    EXPECT_TRUE(button.IsEligible());
    EXPECT_TRUE(button.animator->GetBool("Active"));
    ASSERT_TRUE(world.driver.Tap("VideoTutorialRewardButton"));
    EXPECT_NE(world.Up<Popup_VideoTutorial>(), nullptr);
    // The tap opens only the offer; the video waits for the player to accept it.
    EXPECT_EQ(world.Video(), nullptr);
}

TEST(VideoTutorialSceneTest, WithAnyRecordTheVideoPlaysSkippableAndClaimsNothing) {
    // A record with a claim date and an empty object are both tried, since the record's existence
    // decides and not its content.
    for (const std::string& value : {std::string(R"({"claimed_date_unix_time": 1700000000})"), std::string("{}")}) {
        SCOPED_TRACE(value);
        TutorialWorld world;
        world.StoreClaimRecord(value);
        auto& button = world.Button();
        EXPECT_FALSE(button.IsEligible());
        EXPECT_FALSE(button.animator->GetBool("Active"));
        ASSERT_TRUE(world.driver.Tap("VideoTutorialRewardButton"));
        auto* video = world.Video();
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(TutorialWorld::Shown(video->skipButton));
        world.WatchToTheEnd();
        EXPECT_EQ(world.Video(), nullptr);
        // The video ran to its end here too, so the missing claim is due to the way it was opened
        // and not to an early close.
        EXPECT_EQ(world.Procedures("video_tutorial_reward_claim"), 0u);
        EXPECT_EQ(world.Up<Popup_Reward>(), nullptr);
        EXPECT_TRUE(PlayerPrefsData::IsTutorialVideoShown());
    }
}

TEST(VideoTutorialSceneTest, TheRewardPathClaimsOnceAtTheVideosEnd) {
    TutorialWorld world;
    auto& button = world.Button();
    ASSERT_TRUE(world.driver.Tap("VideoTutorialRewardButton"));
    auto* offer = world.Up<Popup_VideoTutorial>();
    ASSERT_NE(offer, nullptr);
    // The flag is shared, and this copy keeps it alive after the offer has closed, so that it can
    // be read after the claim and handed to a second one.
    auto claimed = offer->isCalimRewardCalled;
    ASSERT_TRUE(world.TapIn(*offer, "ClaimButton"));
    world.Settle(4);
    EXPECT_EQ(world.Up<Popup_VideoTutorial>(), nullptr) << "the offer closed before the video";
    auto* video = world.Video();
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE(TutorialWorld::Shown(video->skipButton)) << "the reward asks for the whole video";
    EXPECT_FALSE(TutorialWorld::Shown(video->loadingText)) << "the video is ready";

    // Stops one second short of the end. The video must still be up after the settling, because
    // WatchToTheEnd reads its length again.
    world.driver.Step(video->videoPlayer->Length() - 1);
    world.Settle(4);
    EXPECT_EQ(world.Procedures("video_tutorial_reward_claim"), 0u) << "nothing before the end";
    world.WatchToTheEnd();
    ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Reward>() != nullptr; }));
    EXPECT_EQ(world.Procedures("video_tutorial_reward_claim"), 1u);
    EXPECT_TRUE(*claimed);
    EXPECT_EQ(world.Up<Popup_Reward>()->virtualCurrencys, world.nakama->videoTutorialRewardData->Rewards);
    // 500 coins at the start and the configured 300 make 800; a double claim would make 1100.
    EXPECT_EQ(world.Coins(), 800);
    EXPECT_TRUE(world.console.Contains("GameAnalyticsDesign: VideoTutorial:Claim:3"));
    EXPECT_TRUE(world.console.Contains("ItemType: VideoTutorial"));
    // The test does not set the button up again, so the change has to come from the button itself
    // after the claim.
    ASSERT_TRUE(world.RunUntil([&] { return !button.IsEligible(); })) << "the button read eligibility again";
    world.Settle();
    EXPECT_FALSE(button.animator->GetBool("Active"));

    // The end reported again (or a second offer's claim) claims nothing more.
    auto again = Popup_VideoTutorial::ClaimReward(claimed, world.nakama, world.analytics, {});
    ASSERT_TRUE(world.RunUntil([&] { return again.IsCompleted(); }));
    EXPECT_EQ(world.Procedures("video_tutorial_reward_claim"), 1u);
}

TEST(VideoTutorialSceneTest, TheAudioSwitchesComeBackAsTheyWere) {
    struct Case {
        const char* name;
        bool music, sfx;
    };
    for (const auto& c : {Case{"music on, effects off", true, false}, Case{"both on", true, true},
                          Case{"music off, effects on", false, true}}) {
        SCOPED_TRACE(c.name);
        TutorialWorld world;
        auto* audio = AudioManager::Create(world.driver.Catalogue());
        ASSERT_NE(audio, nullptr);
        // The switches may start in either position, so each is changed only when it differs from
        // what the case asks for.
        if (audio->GetAudioStates().first != c.music) audio->OnOffMusic(false);
        if (audio->GetAudioStates().second != c.sfx) audio->OnOffSFX(false);
        auto& video = world.driver.OpenScreen<Panel_TutorialVideo>();
        // Setup has to remember both switches before it turns them off. In the first case the pair
        // goes from {true, false} to {false, false} and back to {true, false} when the video is
        // skipped; switching both on at the close would fail it.
        video.Setup(nullptr);
        EXPECT_EQ(audio->GetAudioStates(), (std::pair<bool, bool>{false, false})) << "silent while it plays";
        ASSERT_TRUE(world.driver.Tap("SkipButton"));
        world.Settle(4);
        EXPECT_EQ(world.Video(), nullptr);
        EXPECT_EQ(audio->GetAudioStates(), (std::pair<bool, bool>{c.music, c.sfx}));
        EXPECT_TRUE(PlayerPrefsData::IsTutorialVideoShown());
    }
}

TEST(VideoTutorialSceneTest, QuittingWhileItPlaysIsReported) {
    TutorialWorld world;
    auto& video = world.driver.OpenScreen<Panel_TutorialVideo>();
    video.Setup(nullptr);
    Application::Shared().NotifyQuitting();
    EXPECT_TRUE(world.console.Contains("GameAnalyticsDesign: Investigate:TutorialVideo:Quit"));
    // The application object is shared by the tests in the process, so its quitting state is
    // cleared here. The check above is an EXPECT, which lets the test reach this line even when it
    // fails.
    Application::Shared().ResetState();
}

TEST(VideoTutorialSceneTest, AClaimThatFailsShowsNothing) {
    // One reply fails as a call and the other arrives with a false status; both must end without a
    // reveal or coins.
    for (const auto& reply : {TestRpcReply::Fail("boom"), TestRpcReply::Ok(R"({"status": false, "code": 403})")}) {
        SCOPED_TRACE(reply.ok ? "refused" : "failed");
        TutorialWorld world;
        world.server.OnRpc("video_tutorial_reward_claim", [reply](const TestRpcCall&) { return reply; });
        // A fresh flag set to false is passed, because a true one would stop the claim before it
        // reached the server.
        auto claiming = Popup_VideoTutorial::ClaimReward(std::make_shared<bool>(false), world.nakama, world.analytics, {});
        ASSERT_TRUE(world.RunUntil([&] { return claiming.IsCompleted(); }));
        world.Settle();
        EXPECT_EQ(world.Up<Popup_Reward>(), nullptr);
        EXPECT_EQ(world.Coins(), 500);
    }
}
