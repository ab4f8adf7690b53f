// Push-to-talk on the virtual clock over the voice stand-in: the second of grace after the talk
// button is let go, the room joined once, seat mutes, the stored mute flags, and the microphone
// asked for through its dialog before anything is transmitted.
#include <gtest/gtest.h>

#include "engine/storage/StoredSettings.h"
#include "framework/core/EventBroker.h"
#include "framework/platform/PermissionCtrl.h"
#include "framework/dialogs/Popup_MicrophonePermission.h"
#include "framework/core/ServiceLocator.h"
#include "match/PhotonVoiceCtrl.h"
#include "match/PhotonVoicePlayerStates.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/support/SceneDriver.h"

namespace {

struct VoiceWorld {
    explicit VoiceWorld(PermissionAnswer answer = PermissionAnswer::Granted, bool ask = true)
        : platform(driver.DataPath(), answer) {
        ServiceLocator::Register(broker);
        PhotonVoicePlayerStates::Delete();
        PhotonVoicePlayerStates::playerIdMaps.clear();
        auto& object = driver.Stage().CreateChild("Voice");
        permission = &object.AddComponent<PermissionCtrl>();
        voice = &object.AddComponent<PhotonVoiceCtrl>();
        if (ask) {
            permission->CheckPermission();
            driver.Frames(1);
        }
        voice->Setup(PlayerID::Player_One, 2, "PEMTAR_match-1");
        driver.Frames(1);
    }
    [[nodiscard]] const std::vector<VoiceClient::Span>& Sent() { return voice->Client().Transmitted(); }
    [[nodiscard]] double Now() { return driver.Loop().Time(); }
    // Lets go of the talk button: the one span sent goes on for 0.9 s and has ended by 1.1 s.
    void ReleaseAndExpectOneSpanEndingASecondLater() {
        voice->DisableVoice();
        const double released = Now();
        driver.Step(0.9);
        EXPECT_TRUE(voice->Client().Transmitting());
        driver.Step(0.2);
        EXPECT_FALSE(voice->Client().Transmitting());
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_GE(Sent()[0].to, released + PhotonVoiceCtrl::kStopDelaySeconds - 0.05);
    }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    PermissionCtrl* permission = nullptr;
    PhotonVoiceCtrl* voice = nullptr;
};

TEST(VoiceTest, LettingGoStopsASecondLaterUnlessTalkingResumed) {
    VoiceWorld world;
    ASSERT_TRUE(world.voice->IsOk());
    // The own actor is known once the room is joined.
    EXPECT_EQ(PhotonVoicePlayerStates::playerIdMaps.at(PlayerID::Player_One).photonPlayerId, 1);

    const double start = world.Now();
    world.voice->EnableVoice();
    world.driver.Step(0.3);
    world.voice->DisableVoice();
    world.driver.Step(0.5);
    world.voice->EnableVoice();  // within the second: the pending stop must not cut it
    world.driver.Step(1.5);
    ASSERT_EQ(world.Sent().size(), 1u);
    EXPECT_LT(world.Sent()[0].to, 0);
    EXPECT_NEAR(world.Sent()[0].from, start, 1e-6);

    world.ReleaseAndExpectOneSpanEndingASecondLater();

    // Talking again while in the room asks for no second join.
    world.voice->EnableVoice();
    world.voice->EnableVoice();
    EXPECT_EQ(world.voice->Client().JoinRequests(), std::vector<std::string>{"PEMTAR_match-1"});
}

TEST(VoiceTest, AnEarlierReleaseNeverCutsALaterOneShort) {
    VoiceWorld world;
    world.voice->EnableVoice();
    world.driver.Step(0.2);
    world.voice->DisableVoice();  // its stop falls due a second later, at 1.2 s
    world.driver.Step(0.4);
    world.voice->EnableVoice();
    world.driver.Step(0.3);
    // Released again: a whole second from now, though the first release's stop falls due sooner.
    world.ReleaseAndExpectOneSpanEndingASecondLater();
}

TEST(VoiceTest, SeatMutesHoldForTheMatchAndStoredFlagsApplyWhenASpeakerLinks) {
    VoiceWorld world;
    auto& maps = PhotonVoicePlayerStates::playerIdMaps;
    maps[PlayerID::Player_Two] = {2, false};
    maps[PlayerID::Player_Three] = {3, false};
    PhotonVoicePlayerStates::AddOrSet(PlayerID::Player_Three, true);

    auto& client = world.voice->Client();
    client.Receive(2, "hello");
    world.broker->SetMuteOtherByPlayerID.Raise(PlayerID::Player_Two, true);
    client.Receive(2, "muted 1");
    world.driver.Step(30);
    client.Receive(2, "muted 2");
    world.broker->SetMuteOtherByPlayerID.Raise(PlayerID::Player_Two, false);
    client.Receive(2, "back");
    EXPECT_EQ(client.Speakers().at(2).played, (std::vector<std::string>{"hello", "back"}));

    // A seat stored as muted is silent from its first frame; a seat with no actor is ignored.
    client.Receive(3, "never heard");
    EXPECT_TRUE(client.Speakers().at(3).played.empty());
    world.broker->SetMuteOtherByPlayerID.Raise(PlayerID::Player_Four, true);
    // An actor that no seat maps to plays unmuted.
    client.Receive(9, "stranger");
    EXPECT_EQ(client.Speakers().at(9).played, std::vector<std::string>{"stranger"});
    // Nothing plays that did not arrive.
    EXPECT_EQ(client.Speakers().size(), 3u);
}

TEST(VoiceTest, StoredMuteFlags) {
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    PhotonVoicePlayerStates::Delete();
    EXPECT_FALSE(PhotonVoicePlayerStates::GetValue(PlayerID::Player_Two));
    PhotonVoicePlayerStates::SetValue(PlayerID::Player_Three, true);
    EXPECT_EQ(StoredSettings::Shared().GetString(PhotonVoicePlayerStates::_key),
              R"({"Player_Two":false,"Player_Three":true})");
    EXPECT_TRUE(PhotonVoicePlayerStates::GetValue(PlayerID::Player_Three));
    PhotonVoicePlayerStates::Delete();
    EXPECT_FALSE(PhotonVoicePlayerStates::GetValue(PlayerID::Player_Three));
    EXPECT_FALSE(PhotonVoicePlayerStates::GetValue(PlayerID::Player_Two));
}

TEST(VoiceTest, NothingIsTransmittedWithoutThePlayersPermission) {
    VoiceWorld world(PermissionAnswer::DeniedAndDontAskAgain);
    world.voice->EnableVoice();
    world.driver.Step(2);
    world.voice->DisableVoice();
    world.driver.Step(2);
    EXPECT_TRUE(world.Sent().empty());
    EXPECT_TRUE(world.voice->IsOk());  // the room is joined: the others are still heard
}

TEST(VoiceTest, TheMicrophoneIsAskedForInADialogAndDontAskAgainHolds) {
    struct Case {
        const char* name;
        const char* tap;
        bool granted;
        bool asksAgain;
    };
    for (const auto& c : std::vector<Case>{{"allowed", "AllowButton", true, false},
                                           {"not now", "DenyButton", false, true},
                                           {"never", "NeverButton", false, false}}) {
        SCOPED_TRACE(c.name);
        VoiceWorld world(PermissionAnswer::Granted, false);
        auto& permissions = static_cast<DesktopPermissions&>(*world.platform.services.permissions);
        Popup_MicrophonePermission::AskThroughDialog(permissions);
        world.permission->CheckPermission();
        world.driver.Frames(2);
        // Asked, not granted behind the player's back.
        ASSERT_TRUE(world.driver.Coordinator().PopupIsUp<Popup_MicrophonePermission>());
        EXPECT_FALSE(world.permission->CheckHasPermission());
        world.voice->EnableVoice();
        EXPECT_TRUE(world.Sent().empty());
        world.voice->DisableVoice();
        world.driver.Step(1.5);

        ASSERT_TRUE(world.driver.Tap(c.tap));
        world.driver.Frames(2);
        EXPECT_FALSE(world.driver.Coordinator().PopupIsUp<Popup_MicrophonePermission>());
        EXPECT_EQ(world.permission->HasPermission(), c.granted);
        world.voice->EnableVoice();
        EXPECT_EQ(world.Sent().size(), c.granted ? 1u : 0u);

        world.permission->CheckPermission();
        world.driver.Frames(2);
        EXPECT_EQ(world.driver.Coordinator().PopupIsUp<Popup_MicrophonePermission>(), c.asksAgain);
    }
}

}  // namespace
