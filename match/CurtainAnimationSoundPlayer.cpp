/*
 * Turns animation events into sounds: a known function name calls the method of that name, which
 * plays one sound, or nothing without an AudioManager.
 */
#include "match/CurtainAnimationSoundPlayer.h"

#include "framework/audio/AudioManager.h"

namespace {

void PlaySound(const char* name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

}  // namespace

void CurtainAnimationSoundPlayer::PlayCurtainStartSound() { PlaySound("OPEN-MM"); }
void CurtainAnimationSoundPlayer::PlayCurtainSound() { PlaySound("OPEN-VS-FIND"); }
void CurtainAnimationSoundPlayer::PlayImpactSound() { PlaySound("GET-CAPTURED"); }

// True means the name was known, even if nothing sounded; false leaves the event unhandled.
bool CurtainAnimationSoundPlayer::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == "PlayCurtainStartSound") PlayCurtainStartSound();
    else if (event.functionName == "PlayCurtainSound") PlayCurtainSound();
    else if (event.functionName == "PlayImpactSound") PlayImpactSound();
    else return false;
    return true;
}
