#pragma once
// What the online match screen asks of the in-match player bar: the seats around the board with
// their turns, timers, scores, speech, removals, stickers, phrases and folds. The screen talks to
// the bar only through this, so it runs (and is tested) with the bar the board provides or with
// none at all; every call names a seat the screen has already checked against the match.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "board/AvatarData.h"
#include "board/PlayerID.h"
#include "match/ArenaItem.h"

class MatchPlayerBar {
public:
    virtual ~MatchPlayerBar() = default;
    virtual void SetupOnline(int32_t playerNumber, const std::map<PlayerID, AvatarData>& seats, PlayerID selfPlayerID,
                             std::function<void(bool)> inputEnableAction, const ArenaItem& arenaItem) = 0;
    virtual void OnSelectPlayerTurn(PlayerID turnPlayerID, float time, float remainTime) = 0;
    virtual void OnWaitForSelect(PlayerID waitPlayerID, float turnTimeNormalSec) = 0;
    virtual void CancelOnWaitForSelect(PlayerID waitPlayerID) = 0;
    virtual void OnUpdateScores(const std::map<PlayerID, int32_t>& scores) = 0;
    virtual void OnUpdateSpecking(PlayerID playerID, bool isSpeaking) = 0;
    virtual void SetGrayscaleOnLooseOrLeft(PlayerID playerID, bool grayScaleEnabled) = 0;
    virtual void OnReceivedSticker(PlayerID playerID, const std::string& stickerName) = 0;
    virtual void OnReceivedChat(PlayerID playerID, const std::string& chatName) = 0;
    virtual void ShowFoldAnimation(PlayerID playerID) = 0;
    // The seat records as the bar keeps them (handed to the result screen).
    [[nodiscard]] virtual std::map<PlayerID, AvatarData> MapPlayerIDAvatarDataDictionary() const = 0;
};
