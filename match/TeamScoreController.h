#pragma once
// The score bar of the arena for teams ("4_8_2"): the two team totals side by side, the own
// team always on the left; a total that changes pops. Team A is seats 1 and 3, team B seats 2
// and 4.
#include <cstdint>
#include <map>
#include <memory>

#include "board/PlayerID.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TeamScoreController final : public Component {
public:
    static constexpr const char* kTemplateKey = "TeamScoreController";
    static constexpr float kPopScale = 1.2f;
    static constexpr double kPopSeconds = 0.5;

    // Editor-set.
    std::shared_ptr<const Sprite> teamASprite, teamBSprite;
    WeakRef<Text> leftSideScoreText, rightSideScoreText;
    WeakRef<Image> leftSideImage, rightSideImage;

    int32_t teamAScore = 0;
    int32_t teamBScore = 0;
    PlayerID selfPlayerID = PlayerID::Player_Unspecified;
    WeakRef<Text> teamAScoreText, teamBScoreText;

    void Setup(PlayerID playerID);
    // The seat scores of a score message; a seat the map lacks counts 0.
    void UpdateScore(const std::map<PlayerID, int32_t>& scoresDictionary);

protected:
    void OnCreated() override;

private:
    void Show(int32_t total, int32_t& shown, Text* text);
};
