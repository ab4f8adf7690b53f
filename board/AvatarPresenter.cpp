// The seat's set-up, its turn look (card, avatar, name, score) and its timer ring.
#include "board/AvatarPresenter.h"

#include <algorithm>

#include "board/GrayscaleEffect.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"

namespace {

constexpr Color kTurnOnColour = Color::White();
constexpr Color kTurnOffColour{0.5f, 0.5f, 0.5f, 1};
constexpr double kColourDuration = 0.5;
// The length of one half: a whole pulse takes twice this, 1.0.
constexpr double kPulseDuration = 0.5;
constexpr float kScorePulseScale = 1.2f;
constexpr float kAvatarPulseScale = 1.1f;
// The seat at rest is drawn at 0.75 of its layout; its turn bounces it to 0.78 and back.
constexpr float kSeatRestScale = 0.75f;
// 0.78 over 0.75 is a growth of 4 percent.
constexpr float kSeatBounceScale = 0.78f;
constexpr double kSeatBounceDuration = 0.2;

// Compares the squared distance, so colours closer than 0.00001 count as equal. This absorbs float
// rounding and is far finer than one step of an 8-bit channel, about 0.004.
bool SameColour(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void KillTweensOf(const WeakReferable& target) {
    // Without a running tween system there is nothing to stop, and the call does nothing.
    if (auto* tweens = TweenSystem::Current()) tweens->KillTarget(target);
}

// Set to 1, up to `peak` and back to 1, each half in-out-back.
void Pulse(GameObject& object, float peak) {
    // A pulse that interrupts another must stop it first, or both would write the same scale. The
    // reset to 1 keeps the new one from starting at a half-grown size.
    KillTweensOf(object);
    object.SetLocalScale(Vector3::One());
    Sequence::Create(&object)
        .Append(Tween::Scale(object, peak, kPulseDuration).SetEase(Ease::InOutBack))
        .Append(Tween::Scale(object, 1.0f, kPulseDuration).SetEase(Ease::InOutBack));
}

}  // namespace

void AvatarPresenter::OnCreated() {
    // Looked up once and kept. If no loader is registered at this moment, DrawCosmetics logs an
    // error and leaves the pictures alone.
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
    eventBroker = ServiceLocator::TryFind<EventBroker>();
}

void AvatarPresenter::SetupOffline(AvatarData data, PlayerPlaceId placeId) {
    // Must be stored before CommonDrawing, which takes the card, name, score and cosmetics from
    // it.
    avatarData = std::move(data);
    playerPlaceId = placeId;
    for (const auto& button : {giftButton, disabledVoiceChatButton, micButton}) {
        if (auto* b = button.Get()) b->GetGameObject().SetActive(false);
    }
    CommonDrawing();
}

void AvatarPresenter::CommonDrawing() {
    const int32_t seat = ToNumber(avatarData.playerID);
    // Seats count from 1 and sprites from 0: seat 2 takes sprite 1, the blue card in the bar's
    // layout. An unspecified or too high seat keeps the current card.
    if (auto* card = turnCardImage.Get(); card && seat >= 1 && seat <= static_cast<int32_t>(turnCardSpriteList.size())) {
        card->sprite = turnCardSpriteList[static_cast<size_t>(seat - 1)];
    }
    if (auto* name = playerNameText.Get()) name->text = avatarData.nakamaUserData.ShownName();
    UpdateScore(avatarData.score);
    // The profile is copied into the task, so the loading does not depend on avatarData staying
    // unchanged while it waits.
    StartTask([this, profile = avatarData.nakamaUserData] { return DrawCosmetics(profile); }).Forget();
}

Task<void> AvatarPresenter::DrawCosmetics(NakamaUserData profile) {
    // Owned by this seat: dropped, never resumed, when the seat goes.
    if (!cosmeticLoader) {
        GlobalLogger::LogError("AvatarPresenter: no cosmetic loader, the seat keeps its pictures");
        co_return;
    }
    auto avatar = co_await cosmeticLoader->GetAvatarData(profile.AvatarName.value_or(""));
    // The image and the lost-or-left flag are looked at after the wait, since both may have
    // changed during it. A seat marked meanwhile keeps its present avatar, but its frame is still
    // drawn. A null result keeps the picture too.
    if (auto* image = avatarImage.Get(); image && avatar && !IsLeftOrLooser) image->sprite = avatar->GetSprite();
    auto frame = co_await cosmeticLoader->GetFrameData(profile.Frame.value_or(""));
    if (auto* image = outerFrameImage.Get(); image && frame) image->sprite = frame->GetSprite();
}

void AvatarPresenter::UpdateScore(int32_t score) {
    if (IsLeftOrLooser) return;
    auto* text = scoreText.Get();
    const std::string shown = std::to_string(score);
    // The label is compared as well as the number, because set-up stores the score before it is
    // shown. With score 0 and an empty label the "0" is still written; a second 0 returns here
    // without a pulse.
    if (score == avatarData.score && text && text->text == shown) return;
    avatarData.score = score;
    if (!text) return;
    text->text = shown;
    Pulse(text->GetGameObject(), kScorePulseScale);
}

void AvatarPresenter::UpdateAvatar(bool turnOn) {
    if (IsLeftOrLooser) return;
    auto* image = avatarImage.Get();
    const Color target = turnOn ? kTurnOnColour : kTurnOffColour;
    // Nothing to do only if the state matches and the colour has arrived. A repeated call during
    // the fade starts it again.
    if (isTurnOn == turnOn && (!image || SameColour(image->color, target))) return;
    isTurnOn = turnOn;
    if (!image) return;
    KillTweensOf(*image);
    // Jumps to the opposite colour so the fade covers the full range: turning on runs from 0.5
    // grey to white.
    image->color = turnOn ? kTurnOffColour : kTurnOnColour;
    Tween::ColorTo(*image, target, kColourDuration);
    if (turnOn) Pulse(image->GetGameObject(), kAvatarPulseScale);
}

// `from` is the share of the ring that is filled, from 0 to 1. The old countdown is stopped first,
// or it would go on writing fillAmount beside the new one.
void AvatarPresenter::RunTimer(float from, float duration) {
    auto* ring = fillImage.Get();
    if (!ring) return;
    KillTweensOf(*ring);
    ring->fillAmount = std::clamp(from, 0.0f, 1.0f);
    // No time left: the ring is emptied at once and no tween is started.
    if (duration <= 0) {
        ring->fillAmount = 0;
        return;
    }
    // The ring is given as the tween's target, which is how KillTweensOf finds this countdown
    // later.
    Tween::Float(ring, ring->fillAmount, 0, duration, [ring](float fill) { ring->fillAmount = fill; });
}

void AvatarPresenter::SetTimerOn(float time) { RunTimer(1, time); }

void AvatarPresenter::SetTimerOnByOffset(float remainTime, float time) {
    // Also keeps the division below from dividing by zero.
    if (time <= 0) {
        SetTimerOff();
        return;
    }
    // The ring runs out with the turn: over the time that is left, not a whole turn from now.
    const float left = std::clamp(remainTime, 0.0f, time);
    // With 5 left of 20 the ring starts at 0.25 and empties in 5. A remainder of 25 is cut to 20
    // and gives a full ring.
    RunTimer(left / time, left);
}

void AvatarPresenter::SetTimerOff() {
    auto* ring = fillImage.Get();
    if (!ring) return;
    // Stopped before the zero is written, as a live countdown would fill the ring again on its
    // next step.
    KillTweensOf(*ring);
    ring->fillAmount = 0;
}

float AvatarPresenter::TimerFill() const {
    const auto* ring = fillImage.Get();
    return ring ? ring->fillAmount : 0;
}

void AvatarPresenter::AnimatePlayerName(bool turnOn) {
    if (IsLeftOrLooser) return;
    if (auto* name = playerNameText.Get()) {
        Tween::ColorTo(*name, turnOn ? playerNameColorOn : playerNameColorOff, kColourDuration);
    }
    if (!turnOn) return;
    // The bounce ends at kSeatRestScale whatever scale it began with, so that value must equal the
    // body scale in the bar's layout, or the seat would change size after its first turn.
    if (auto* body = seatBody.Get()) {
        Sequence::Create(body)
            .Append(Tween::Scale(*body, kSeatBounceScale, kSeatBounceDuration).SetEase(Ease::InOutBack))
            .Append(Tween::Scale(*body, kSeatRestScale, kSeatBounceDuration));
    }
}

// Shares the name's two colours, so name and score light up together. The bounce is left to
// AnimatePlayerName.
void AvatarPresenter::AnimateScoreText(bool turnOn) {
    if (IsLeftOrLooser) return;
    if (auto* score = scoreText.Get()) {
        Tween::ColorTo(*score, turnOn ? playerNameColorOn : playerNameColorOff, kColourDuration);
    }
}
