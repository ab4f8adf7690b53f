/*
 * Drives one player's row on the result screen: name, bet or prize, level, avatar, frame, friend
 * status and rank badge. Plain setters write straight to the widgets, pictures arrive later
 * through tasks started on the row, and prizes appear through a delayed call. The badge works in
 * two steps, SetupRankState to store the rank and choose the picture, then SetCrown to show it
 * with its effects. Widget references are tested at each use, so a row with a missing widget skips
 * that part.
 */
#include "match/MatchResultItem.h"

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/FriendStatusWidget.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"

namespace {

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the widget's whole game object, not just the component; an empty reference is ignored.
template <typename T>
void SetShown(const WeakRef<T>& widget, bool shown) {
    if (auto* component = widget.Get()) component->GetGameObject().SetActive(shown);
}

}  // namespace

// Must run before Play, which reads the rank stored here. Second place has one picture whether or
// not it is a team; every rank other than first and second gets the loser's picture, by team or
// single.
void PlayerRankStateAnimation::Setup(PlayerRank rank, bool isTeam) {
    playerRank = rank;
    std::shared_ptr<const Sprite> picture;
    switch (rank) {
        case PlayerRank::Rank1: picture = isTeam ? winnerTeamSprite : winnerSprite; break;
        case PlayerRank::Rank2: picture = secondWinnerSprite; break;
        default: picture = isTeam ? looserTeamSprite : looserSprite; break;
    }
    if (auto* badge = image.Get()) badge->sprite = picture;
}

void PlayerRankStateAnimation::Play() {
    GetGameObject().SetActive(true);
    PlayParticles();
    // The winner's badge sounds as it lands.
    if (playerRank != PlayerRank::Rank1) return;
    if (auto* winner = GetGameObject().GetComponent<MatchWinnerBadgeAnimation>()) winner->PlayerWinnerParticle();
}

// Sets the state both ways, so a badge reused for a lower rank has its particles switched off
// again.
void PlayerRankStateAnimation::PlayParticles() {
    if (auto* particles = particleGameObject.Get()) {
        particles->SetActive(playerRank == PlayerRank::Rank1 || playerRank == PlayerRank::Rank2);
    }
}

// Plays a sound only; the badge's particles are switched by PlayParticles.
void MatchWinnerBadgeAnimation::PlayerWinnerParticle() {
    PlayDialogSound("QUICK-MATCH");
}

void MatchResultItem::OnCreated() {
#ifndef NDEBUG
    // Runs only in builds without NDEBUG. friendUIStatus is not in the list, and SetupFriendStatus
    // simply returns when it is unset.
    CheckEditorFields("MatchResultItem", {{"coinParticle", coinParticle.Get() != nullptr},
                                          {"betAmountText", betAmountText.Get() != nullptr},
                                          {"nameText", nameText.Get() != nullptr},
                                          {"avatarImage", avatarImage.Get() != nullptr},
                                          {"frameImage", frameImage.Get() != nullptr},
                                          {"winnerCrown", winnerCrown.Get() != nullptr},
                                          {"preFoundAvatarImage", preFoundAvatarImage.Get() != nullptr},
                                          {"levelImage", levelImage.Get() != nullptr},
                                          {"foundImage", foundImage.Get() != nullptr},
                                          {"levelText", levelText.Get() != nullptr},
                                          {"playerRankStateAnimation", playerRankStateAnimation.Get() != nullptr}});
#endif
}

// Returns at once; the picture changes when the load ends. The name is copied into the lambda
// because the caller's string may be gone before the task finishes.
void MatchResultItem::SetAvatarImage(const std::string& avatarName) {
    StartTask([this, avatarName] { return LoadAvatar(avatarName); }).Forget();
}

void MatchResultItem::SetFrameImage(const std::string& frameName) {
    StartTask([this, frameName] { return LoadFrame(frameName); }).Forget();
}

// Takes the name by value so that the coroutine holds its own copy across the await. Without a
// loader or avatar data the present picture stays.
Task<void> MatchResultItem::LoadAvatar(std::string avatarName) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return;
    auto avatar = co_await loader->GetAvatarData(avatarName);
    if (!avatar) co_return;
    GlobalLogger::Log("SetAvatarImage ::  Avatar : " + avatar->fullNameEn);
    // The reference is read after the await, because the image may have gone while the data
    // loaded.
    if (auto* image = avatarImage.Get()) image->sprite = avatar->GetSprite();
}

Task<void> MatchResultItem::LoadFrame(std::string frameName) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return;
    auto frame = co_await loader->GetFrameData(frameName);
    if (!frame) co_return;
    if (auto* image = frameImage.Get()) image->sprite = frame->GetSprite();
}

void MatchResultItem::SetupFriendStatus(const std::string& userID) {
    auto* widget = friendUIStatus.Get();
    if (!widget) return;
    // The widget's own task: it goes with the widget, which goes with the row.
    widget->StartTask([widget, userID] { return widget->Setup(userID, {}, kFriendStatusOrigin); }).Forget();
}

void MatchResultItem::SetupRankState(PlayerRank playerRank, bool isTeam) {
    if (auto* badge = playerRankStateAnimation.Get()) badge->Setup(playerRank, isTeam);
}

// Needs SetupRankState first: Play decides on particles and sound from the rank stored there.
void MatchResultItem::SetCrown() {
    if (auto* badge = playerRankStateAnimation.Get()) badge->Play();
}

// With false, the bet label's parent is hidden, taking everything under it along, and so are the
// level widgets. With true, the level widgets are shown and the bet's parent is left as it was.
void MatchResultItem::SetForStart(bool alreadyHasData) {
    if (!alreadyHasData) {
        if (auto* bet = betAmountText.Get()) SetShown(bet->GetGameObject().Parent(), false);
    }
    SetShown(levelImage, alreadyHasData);
    SetShown(levelText, alreadyHasData);
}

void MatchResultItem::PlayCoins() {
    if (auto* particles = coinParticle.Get()) {
        particles->GetGameObject().SetActive(true);
        particles->Play();
    }
}

// Shows the stake leaving the row: coins play and the amount drops to 0 at once, unlike
// PlayWinParticle, where the new amount waits for the delay.
void MatchResultItem::PlayParticle() {
    PlayCoins();
    SetBetToZero();
}

void MatchResultItem::SetBetToZero() { displayBetAmount("0"); }

// A delayed call bound to the row: it is dropped with the row, and checks the row again when
// it runs.
void MatchResultItem::ShowPrizeLater(int64_t prize) {
    // The label keeps its old text until the delay ends; a prize of 500 then replaces it with
    // "500". The prize is captured by value, so the caller need not keep it.
    Tween::DelayedCall(this, kPrizeDelaySeconds, [self = WeakRef(this), prize] {
        if (self) self->displayBetAmount(std::to_string(prize));
    });
}

// Changes the amount without the coin effect; PlayWinParticle does both.
void MatchResultItem::SetRewardEarned(int64_t prize) { ShowPrizeLater(prize); }

void MatchResultItem::PlayWinParticle(int64_t prize) {
    PlayCoins();
    ShowPrizeLater(prize);
}

void MatchResultItem::displayName(const std::string& profileName) {
    if (auto* text = nameText.Get()) text->text = profileName;
}

void MatchResultItem::displayBetAmount(const std::string& betAmount) {
    if (auto* text = betAmountText.Get()) text->text = betAmount;
}

// Clears the level picture and switches both level widgets on, which undoes the hiding by
// SetForStart(false). Called in the opposite order, the level would end up hidden.
void MatchResultItem::SetLevelData(int32_t level) {
    if (auto* image = levelImage.Get()) {
        image->sprite = nullptr;
        image->GetGameObject().SetActive(true);
    }
    if (auto* text = levelText.Get()) {
        text->text = GameExtensions::ToFixFarsi(std::to_string(level));
        text->GetGameObject().SetActive(true);
    }
}

void MatchResultItem::SetFakeFound() {
    SetShown(foundImage, true);
    PlayDialogSound("FAKE-FOUND");
}
