#pragma once
// The match result screen. For now it keeps what the match screen hands over (the outcome, the
// seats and the ranking); its layout and rewards come with its own work.
#include <map>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/GameFinishState.h"
#include "board/PlayerID.h"
#include "engine/Task.h"
#include "framework/Panel.h"
#include "match/MatchmakerData.h"
#include "match/PlayerRank.h"

class Panel_MatchResult : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_MatchResult";

    MatchmakerData matchmakerData;
    GameFinishState gameFinishState = GameFinishState::Looser;
    std::map<PlayerID, AvatarData> avatarDataDictionary;
    PlayerID selfPlayerID = PlayerID::Player_Unspecified;
    std::map<PlayerRank, std::vector<std::string>> ranking;
    PlayerRank selfPlayerRank = PlayerRank::Looser;
    bool isSetUp = false;

    [[nodiscard]] Task<void> Setup(MatchmakerData data, GameFinishState state, std::map<PlayerID, AvatarData> seats,
                                   PlayerID self, std::map<PlayerRank, std::vector<std::string>> playerRanking,
                                   PlayerRank rank) {
        matchmakerData = std::move(data);
        gameFinishState = state;
        avatarDataDictionary = std::move(seats);
        selfPlayerID = self;
        ranking = std::move(playerRanking);
        selfPlayerRank = rank;
        isSetUp = true;
        co_return;
    }
};
