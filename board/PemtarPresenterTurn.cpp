// Whose turn it is and how the game ended: the banner over the board, the board's glow, the
// fold and the end effects. The turn clocks start with the pick's arming (PemtarPresenterInput).
#include "board/BoardSound.h"
#include "board/PemtarPresenter.h"
#include "framework/core/GlobalLogger.h"

namespace {

constexpr float kBannerPulseScale = 1.1f;
constexpr double kBannerPulseDuration = 0.5;
constexpr double kBannerSettleDuration = 0.2;

}  // namespace

// Gives null for a value outside the four seats; OnTurnChanged then leaves the old text on the
// banner.
const char* PemtarPresenter::TurnText(PlayerID seat) {
    switch (seat) {
        case PlayerID::Player_One: return "نوبت قرمز";
        case PlayerID::Player_Two: return "نوبت آبی";
        case PlayerID::Player_Three: return "نوبت سبز";
        case PlayerID::Player_Four: return "نوبت زرد";
        default: return nullptr;
    }
}

// Has to come before the first turn: the banner, the tick clocks and the touches all compare or
// report with this seat.
void PemtarPresenter::OnStartGame(PlayerID seat) { SelfPlayerID = seat; }

void PemtarPresenter::OnTurnChanged(PlayerID seat) {
    GlobalLogger::Log("OnTurnChanged " + std::string(PlayerIDName(seat)));
    // Switched on before the triggers below, since an animator on an inactive object does not play
    // them.
    if (boardGlowAnimator && !boardGlowAnimator->GetGameObject().ActiveSelf()) {
        boardGlowAnimator->GetGameObject().SetActive(true);
    }
    GameObject* banner = bannerText ? &bannerText->GetGameObject() : nullptr;
    if (seat == SelfPlayerID) {
        if (bannerText) bannerText->text = "نوبت شما";
        if (banner) {
            // Stops the tween still running on the banner, or two tweens would fight over its
            // scale. The new pulse loops without end until the turn changes.
            bannerPulse.Kill();
            bannerPulse = Tween::Scale(*banner, Vector3::One() * kBannerPulseScale, kBannerPulseDuration)
                              .SetEase(Ease::OutBack)
                              .SetLoops(-1, LoopType::Yoyo);
        }
        const int32_t number = ToNumber(SelfPlayerID);
        // The trigger is named after the seat, so the animator needs one for each of the four
        // seats.
        if (boardGlowAnimator && number >= 1 && number <= 4) boardGlowAnimator->SetTrigger(PlayerIDName(SelfPlayerID));
        return;
    }
    if (bannerPulse.IsActive()) bannerPulse.Kill();
    // Brings the banner back to normal size from wherever the stopped pulse left it.
    if (banner) bannerPulse = Tween::Scale(*banner, Vector3::One(), kBannerSettleDuration).SetEase(Ease::OutQuad);
    if (boardGlowAnimator) boardGlowAnimator->SetTrigger("None");
    if (const char* text = TurnText(seat); text && bannerText) bannerText->text = text;
}

void PemtarPresenter::OnShowFold(PlayerID) {
    TryDestroyHintLine();
    timerTickTick.Kill();
    BoardSound::Stop(TickSound);
    // Disarms the pick: further taps and drags find no action, and Pick returns false without
    // calling the screen.
    waitSelectAction = nullptr;
}

void PemtarPresenter::OnFinishGame(GameFinishState state, std::function<void()> done) {
    // HandleTouches returns at once from here on, so no line can be picked after the end.
    IsInputEnabled = false;
    finishGameDoneAction = std::move(done);
    switch (state) {
        case GameFinishState::Tie:
            BoardSound::Play("MATCH-FINISH-GAME-DRAW");
            GlobalLogger::Log("OnFinishGameDraw");
            break;
        case GameFinishState::Winner:
            BoardSound::Play("MATCH-FINISH-GAME-WIN");
            GlobalLogger::Log("OnFinishGameWinner");
            if (winGameParticleSystem) {
                GlobalLogger::Log("OnFinishGameWinner winGameParticleSystem.totalTime " +
                                  std::to_string(winGameParticleSystem->duration));
            }
            // The object is activated before Play, since particles on an inactive object would not
            // show.
            if (winGameGameObject) winGameGameObject->SetActive(true);
            if (winGameParticleSystem) winGameParticleSystem->Play();
            break;
        case GameFinishState::Looser:
            BoardSound::Play("MATCH-FINISH-GAME-LOOSE");
            GlobalLogger::Log("OnFinishGameLooser");
            break;
        // An unknown state leaves done stored but uncalled.
        default: return;
    }
    if (finishGameDoneAction) {
        // Runs from a copy, because the action may replace finishGameDoneAction or destroy the
        // board while it runs. It is called right away and does not wait for the win effect to
        // finish.
        const auto action = finishGameDoneAction;
        action();
    }
}
