/*
 * Adds seat scores into two team totals and draws each one on the side that suits the local
 * player. Setup ties the team texts to the left or right side, and UpdateScore then writes through
 * those ties by way of Show. Setup has to come first, because a total that arrives before it is
 * remembered but not drawn.
 */
#include "match/TeamScoreController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/ui/EditorFields.h"

void TeamScoreController::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"teamASprite", teamASprite != nullptr},
                                     {"teamBSprite", teamBSprite != nullptr},
                                     {"leftSideScoreText", leftSideScoreText.Get() != nullptr},
                                     {"rightSideScoreText", rightSideScoreText.Get() != nullptr},
                                     {"leftSideImage", leftSideImage.Get() != nullptr},
                                     {"rightSideImage", rightSideImage.Get() != nullptr}});
#endif
}

void TeamScoreController::Setup(PlayerID playerID) {
    selfPlayerID = playerID;
    // For Player_Two, teamB is true: the left image takes teamBSprite and teamBScoreText becomes
    // the left text, while team A goes to the right.
    const bool teamB = playerID == PlayerID::Player_Two || playerID == PlayerID::Player_Four;
    const bool teamA = playerID == PlayerID::Player_One || playerID == PlayerID::Player_Three;
    // A seat in neither team leaves pictures and texts as they were; only selfPlayerID has
    // changed.
    if (!teamA && !teamB) return;
    if (auto* left = leftSideImage.Get()) left->sprite = teamB ? teamBSprite : teamASprite;
    if (auto* right = rightSideImage.Get()) right->sprite = teamB ? teamASprite : teamBSprite;
    teamAScoreText = teamB ? rightSideScoreText : leftSideScoreText;
    teamBScoreText = teamB ? leftSideScoreText : rightSideScoreText;
}

void TeamScoreController::UpdateScore(const std::map<PlayerID, int32_t>& scores) {
    auto of = [&scores](PlayerID seat) {
        auto it = scores.find(seat);
        return it == scores.end() ? 0 : it->second;
    };
    Show(of(PlayerID::Player_One) + of(PlayerID::Player_Three), teamAScore, teamAScoreText.Get());
    Show(of(PlayerID::Player_Two) + of(PlayerID::Player_Four), teamBScore, teamBScoreText.Get());
}

void TeamScoreController::Show(int32_t total, int32_t& shown, Text* text) {
    // Seats going from 3 + 2 to 2 + 3 still total 5, so nothing is redrawn and nothing pops. The
    // first total of 0 also matches the initial value and leaves the text untouched.
    if (total == shown) return;
    shown = total;
    if (!text) return;
    text->text = GameExtensions::ToFixFarsi(std::to_string(total));
    auto& object = text->GetGameObject();
    // The pop starts from normal size whatever scale an earlier one had reached, then grows to 1.2
    // and shrinks back, half a second each way.
    object.SetLocalScale(Vector3::One());
    Sequence::Create(this)
        .Append(Tween::Scale(object, kPopScale, kPopSeconds).SetEase(Ease::InOutBack))
        .Append(Tween::Scale(object, 1.0f, kPopSeconds).SetEase(Ease::InOutBack));
}
