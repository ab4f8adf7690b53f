// One seat on the virtual clock: its timer ring, the score pulse, the bubbles, the seat of a
// player who left, the voice buttons, the profile dialog and the fold.
#include <gtest/gtest.h>

#include "board/FoldPathController.h"
#include "board/GrayscaleEffect.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ProfileDialogOpener.h"
#include "tests/board/seat/SeatWorld.h"

namespace {

using P = PlayerID;

// One axis is enough to see the pulse: the tests take a value above 1.1 as pulsing and 1 as at
// rest.
float ScoreScale(AvatarPresenter& view) { return view.scoreText->GetGameObject().LocalScale().x; }

// The first shown object of that name under the seat.
GameObject* Under(AvatarPresenter& view, std::string_view name) {
    for (auto* child : view.GetGameObject().GetComponentsInChildren<RectTransform>()) {
        // A part that is hidden, or whose parent is hidden, is passed over even when its name
        // fits; with no match left the result is null.
        if (child->GetGameObject().Name() == name && child->GetGameObject().ActiveInHierarchy()) return &child->GetGameObject();
    }
    return nullptr;
}

TEST(SeatViewTest, TheRingShowsTheTimeLeftAndEndsWithTheTurn) {
    struct Case {
        const char* name;
        // Seconds left of the turn, where 0 stands for the full time. With 5 of 15 left the ring
        // starts at 5/15, a third, and 2.5 seconds later shows 2.5/15, a sixth.
        float remain;
        std::vector<std::pair<double, float>> fills;  // seconds after the turn began, fill then
    };
    // The last sample of each case lies 0.1 s past the end, where the ring must be empty.
    const std::vector<Case> cases{
        {"a fresh turn", 0, {{0.05, 1}, {5, 2.0f / 3}, {10, 1.0f / 3}, {15.1, 0}}},
        {"a rejoin with 5 s left of 15", 5, {{0.05, 1.0f / 3}, {2.5, 1.0f / 6}, {5.1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeatWorld world;
        world.bar->SetupOffline(GamePlatform::OfflineBot, 2);
        world.driver.Frames(1);
        world.bar->OnSelectPlayerTurn(P::Player_Two, 15, c.remain);
        const double start = world.driver.Loop().Time();
        for (const auto& [at, fill] : c.fills) {
            // The times count from the turn's start, so the step is worked out from the clock as
            // it stands. Going from 0.05 to 5 steps about 4.95 s, and a step that overshoots by
            // part of a frame does not push the later samples back.
            world.driver.Step(start + at - world.driver.Loop().Time());
            // The tolerance of 0.02 equals 0.3 s of a 15 s turn.
            EXPECT_NEAR(world.View(P::Player_Two).TimerFill(), fill, 0.02) << "at " << at << " s";
        }
    }
}

TEST(SeatViewTest, TheScorePulsesOnlyWhenItChanges) {
    SeatWorld world;
    world.bar->SetupOffline(GamePlatform::OfflineBot, 2);
    auto& view = world.View(P::Player_Two);
    world.driver.Step(0.5);
    EXPECT_GT(ScoreScale(view), 1.1f) << "the first score after set-up shows with a pulse";
    // Together with the half second above this makes 1.2 s, enough for the pulse to end. Otherwise
    // the first case would read the set-up's pulse as its own.
    world.driver.Step(0.7);
    struct Case {
        const char* name;
        int score;
        bool pulses;
        const char* text;
    };
    // The cases share one world and must run in this order: the third expects no pulse only
    // because the second has already brought the score to 3.
    const std::vector<Case> cases{
        {"the same score", 0, false, "0"},
        {"a box taken", 3, true, "3"},
        {"the same again", 3, false, "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.bar->OnUpdateScores({{P::Player_Two, c.score}});
        world.driver.Step(0.5);
        // Compared as a yes or no, so a pulse that should not happen fails just like one that is
        // missing.
        EXPECT_EQ(ScoreScale(view) > 1.1f, c.pulses);
        EXPECT_EQ(view.scoreText->text, c.text);
        EXPECT_EQ(view.avatarData.score, c.score);
        world.driver.Step(0.7);
        EXPECT_FLOAT_EQ(ScoreScale(view), 1);
    }
}

TEST(SeatViewTest, ABubbleGoesAfterItsTimeAndANewerOneOutlivesAnOldersTimer) {
    SeatWorld world;
    world.TwoSeatMatch();
    auto& view = world.View(P::Player_Two);
    world.bar->OnReceivedChat(P::Player_Two, "cosmetic_chat_default");
    world.driver.Step(0.6);
    EXPECT_TRUE(view.IsBubbleShown());
    EXPECT_TRUE(view.chatImage->GetGameObject().ActiveSelf());
    // The total is now 3.6 s, just over the 3.5 s that the bubble lasts.
    world.driver.Step(3);  // 0.5 s to pop up, 3 s to stay
    EXPECT_FALSE(view.IsBubbleShown()) << "the phrase's time is over";

    world.bar->OnReceivedChat(P::Player_Two, "cosmetic_chat_default");
    world.driver.Step(2);
    // The sticker arrives 2 s into the phrase. At 3.7 s the phrase's 3.5 s are over while the
    // sticker is only 1.7 s old, so a phrase timer that was still in force would close the
    // sticker's bubble.
    world.bar->OnReceivedSticker(P::Player_Two, "cosmetic_sticker_default");
    world.driver.Step(1.7);  // the phrase's time ran out here
    EXPECT_TRUE(view.IsBubbleShown()) << "the sticker keeps the bubble";
    ASSERT_NE(view.stickerInBubble.Get(), nullptr);
    EXPECT_TRUE(view.stickerHolder->ActiveSelf());
    EXPECT_FALSE(view.chatImage->GetGameObject().ActiveSelf());
    world.driver.Step(2);  // the sticker's 0.5 + 3 s
    EXPECT_FALSE(view.IsBubbleShown());
    EXPECT_EQ(view.stickerInBubble.Get(), nullptr);
    // The holder is counted too, because a cleared reference alone would not show that the sticker
    // object has left the seat.
    EXPECT_EQ(view.stickerHolder->ChildCount(), 0u);
}

TEST(SeatViewTest, ASeatThatLeftIsGreyAndIgnoresScoresTurnsAndVoice) {
    SeatWorld world;
    world.TwoSeatMatch();
    auto& view = world.View(P::Player_Two);
    // The player is speaking when the seat leaves, so the disabled animator below shows that
    // leaving stops a pulse already under way.
    world.bar->OnUpdateSpecking(P::Player_Two, true);
    world.bar->SetGrayscaleOnLooseOrLeft(P::Player_Two, true);
    world.driver.Frames(2);
    EXPECT_TRUE(view.IsLeftOrLooser);
    EXPECT_EQ(view.scoreText->text, "");
    EXPECT_EQ(view.avatarImage->sprite, view.looseOrLeftAvatarSprite);
    EXPECT_EQ(view.turnCardImage->sprite, world.driver.Catalogue().LoadSprite("Board/TurnCard_Gray"));
    EXPECT_FALSE(view.speakingAnimator->IsEnabled());
    for (const auto& effect : view.grayScaleIiEffects) EXPECT_TRUE(effect->IsEnabled());

    world.bar->OnUpdateScores({{P::Player_Two, 4}});
    // The turn is announced to the seat that left: it must not be marked as on turn, but its ring
    // still counts down. After 0.6 of 15 s the fill is 0.96.
    world.bar->OnSelectPlayerTurn(P::Player_Two, 15, 0);
    world.driver.Step(0.6);
    EXPECT_EQ(view.scoreText->text, "");
    EXPECT_FALSE(view.isTurnOn);
    EXPECT_GT(view.TimerFill(), 0.9f) << "the ring still runs the seat's turn";
    // The handler is called directly, so the refusal is checked in the handler itself, whether or
    // not the button could be tapped.
    view.OnMuteButtonClicked();
    EXPECT_FALSE(view.IsMuted);
}

// Derives from WeakReferable so that it can be handed to the broker's Assign as the owner of the
// handler, and keeps the calls in the order they came.
struct MuteProbe : WeakReferable {
    std::vector<std::pair<PlayerID, bool>> heard;
};

TEST(SeatViewTest, MutingASpeakerSilencesTheSeatAndTellsTheVoiceClient) {
    SeatWorld world;
    world.TwoSeatMatch();
    MuteProbe probe;
    world.broker->SetMuteOtherByPlayerID.Assign(probe, [&probe](PlayerID seat, bool muted) { probe.heard.emplace_back(seat, muted); });
    auto& view = world.View(P::Player_Two);
    world.bar->OnUpdateSpecking(P::Player_Two, true);
    EXPECT_EQ(view.speakingAnimator->CurrentStateName(), AvatarPresenter::SpeakingState);
    world.driver.Step(0.2);
    // The pointer is kept because the same picture is read again after muting.
    auto* waves = Under(view, "Waves")->GetComponent<Image>();
    EXPECT_GT(waves->color.a, 0.3f) << "the seat pulses while its player speaks";

    ASSERT_TRUE(world.driver.Tap("MicButton"));  // the own seat has none, so this is the other's
    EXPECT_TRUE(view.IsMuted);
    EXPECT_EQ(view.speakingAnimator->CurrentStateName(), AvatarPresenter::SilentState);
    // The state name is read straight after the tap, whereas the picture's alpha is given two
    // frames to follow it.
    world.driver.Frames(2);
    EXPECT_EQ(waves->color.a, 0) << "a muted speaker shows no speech";
    EXPECT_EQ(view.micButtonTargetImage->sprite, view.muteSprite);
    ASSERT_TRUE(world.driver.Tap("MicButton"));
    EXPECT_FALSE(view.IsMuted);
    // No new speaking event was sent since the mute, so the seat must remember that its player is
    // speaking and return to that state by itself.
    EXPECT_EQ(view.speakingAnimator->CurrentStateName(), AvatarPresenter::SpeakingState);
    EXPECT_EQ(view.micButtonTargetImage->sprite, view.unMuteSprite);

    const std::vector<std::pair<PlayerID, bool>> heard{{P::Player_Two, true}, {P::Player_Two, false}};
    EXPECT_EQ(probe.heard, heard);
    const std::vector<std::string> designs{"Voice Chat:Mute tap:Normal_8_4::7", "Voice Chat:unMute tap:Normal_8_4::7"};
    // The whole list is compared, so set-up and the speaking event must record no design event of
    // their own.
    EXPECT_EQ(world.platform.DesignIds(), designs);
}

TEST(SeatViewTest, TheVoiceButtonsFollowWhoCanBeHeard) {
    struct Case {
        const char* name;
        bool selfVoice;
        bool otherVoice;
        bool mic;       // on the other seat
        bool voiceOff;  // on the other seat
    };
    // The mic needs both voices on. The voice-off button needs the own voice on and the other's
    // off. With the own voice off neither is shown.
    const std::vector<Case> cases{
        {"both speak", true, true, true, false},
        {"the other's voice is off", true, false, false, true},
        {"the own voice is off", false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeatWorld world;
        // Set before the match, and on the profile rather than the seat: TwoSeatMatch gives seat
        // one's record voice chat in any case, so the third row passes only if the facade's
        // profile decides.
        world.nakama->selfNakamaUserData->IsVoiceChatEnabled = c.selfVoice;
        world.TwoSeatMatch(c.otherVoice);
        auto& own = world.View(P::Player_One);
        auto& other = world.View(P::Player_Two);
        EXPECT_FALSE(own.micButton->GetGameObject().ActiveSelf());
        EXPECT_FALSE(own.disabledVoiceChatButton->GetGameObject().ActiveSelf());
        EXPECT_EQ(other.micButton->GetGameObject().ActiveSelf(), c.mic);
        EXPECT_EQ(other.disabledVoiceChatButton->GetGameObject().ActiveSelf(), c.voiceOff);
        EXPECT_FALSE(other.giftButton->GetGameObject().ActiveSelf());
        if (c.voiceOff) {
            // Tapping by name reaches the other seat's button, since the own one was just found to
            // be hidden. The tap must both log and raise a toast.
            ASSERT_TRUE(world.driver.Tap("VoiceOffButton"));
            EXPECT_TRUE(world.console.Contains("OnDisabledVoiceChatButtonClicked"));
            world.driver.Frames(2);
            EXPECT_NE(world.driver.Find("ToastMsg(Clone)"), nullptr);
        }
    }
}

TEST(SeatViewTest, TheProfileOpensOverTheBoardAndGivesItsInputBack) {
    SeatWorld world;
    world.TwoSeatMatch();
    auto& view = world.View(P::Player_Two);
    // The frame is checked to carry a button, while the dialog itself is opened through the view's
    // handler below.
    GameObject* profile = Under(view, "Frame");
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(profile->GetComponent<Button>(), nullptr);
    view.OnInspectProfile();
    world.driver.Frames(3);
    ASSERT_TRUE(world.driver.Coordinator().PopupIsUp<InspectProfileDialog>());
    // Board input is switched off once while the dialog is up, and closing adds a single true. The
    // list would show a repeated or missing switch, which a plain flag could hide.
    EXPECT_EQ(world.inputSwitches, std::vector<bool>{false});
    ASSERT_TRUE(world.driver.Tap("CloseButton"));
    world.driver.Frames(2);
    EXPECT_FALSE(world.driver.Coordinator().PopupIsUp<InspectProfileDialog>());
    EXPECT_EQ(world.inputSwitches, (std::vector<bool>{false, true}));
}

TEST(SeatViewTest, AFoldPlaysOnTheSeatAndLeavesNothingBehind) {
    SeatWorld world;
    world.bar->SetupOffline(GamePlatform::OfflineBot, 2);
    auto& fold = *world.View(P::Player_Two).foldPathController;
    world.bar->ShowFoldAnimation(P::Player_Two);
    world.driver.Frames(2);
    EXPECT_TRUE(world.console.Contains("ShowFoldAnimation Called"));
    ASSERT_NE(fold.instance.Get(), nullptr);
    // The finish at 0.9 s plus one second comes to 1.9 s, so 2.2 s leaves a margin before the
    // instance must be gone.
    world.driver.Step(2.2);  // the animation's finish at 0.9 s, then a second
    EXPECT_EQ(fold.instance.Get(), nullptr);
    EXPECT_TRUE(world.console.Contains("ShowFoldAnimation Completed"));
}

}  // namespace
