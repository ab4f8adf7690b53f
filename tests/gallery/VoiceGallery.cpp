// Push-to-talk in an online match: the talk button once the voice client has joined the
// match's room, and the player holding it while an opponent speaks.
#include "match/PhotonVoicePlayerStates.h"
#include "tests/gallery/Gallery.h"
#include "tests/match/MatchScreenWorld.h"

PEMTAR_GALLERY_CASE(OnlineMatch_TalkButton) {
    MatchScreenRig rig(driver);
    PhotonVoicePlayerStates::playerIdMaps.clear();
    rig.nakama->selfNakamaUserData->IsVoiceChatEnabled = true;
    rig.ScriptedMatch();
    rig.Open();
    rig.Start("2_8_0", PlayerID::Player_One, {"opp"});
    driver.Step(2.5);
    rig.FeedRecord(MatchOpCodes::OpCode_Relay_Start_Speak, VoiceChatMessage{{}, "opp", PlayerID::Player_Two, 2});
    driver.Step(0.5);
}
