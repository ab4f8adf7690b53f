/*
 * Passes the match screen's calls on to the board's player bar, which it refers to weakly and does
 * not own. Each method asks the reference for the bar anew, so the bar may disappear between two
 * calls; from then on the calls do nothing and the seat query answers with an empty map.
 */
#pragma once
// The board's player bar behind the match screen's seam.
#include <memory>

#include "board/AvatarContoller.h"
#include "match/MatchPlayerBar.h"

class AvatarContollerBar final : public MatchPlayerBar {
public:
    explicit AvatarContollerBar(AvatarContoller& bar) : bar(&bar) {}

    void SetupOnline(int32_t playerNumber, const std::map<PlayerID, AvatarData>& seats, PlayerID selfPlayerID,
                     std::function<void(bool)> inputEnableAction, const ArenaItem& arenaItem) override {
        // The action is moved on to the bar. When the bar is gone it is dropped without being
        // called, so a caller must not count on it to enable input.
        if (auto* b = bar.Get()) b->SetupOnline(playerNumber, seats, selfPlayerID, std::move(inputEnableAction), arenaItem);
    }
    void OnSelectPlayerTurn(PlayerID turn, float time, float remainTime) override {
        if (auto* b = bar.Get()) b->OnSelectPlayerTurn(turn, time, remainTime);
    }
    void OnWaitForSelect(PlayerID seat, float seconds) override {
        if (auto* b = bar.Get()) b->OnWaitForSelect(seat, seconds);
    }
    void CancelOnWaitForSelect(PlayerID seat) override {
        if (auto* b = bar.Get()) b->CancelOnWaitForSelect(seat);
    }
    void OnUpdateScores(const std::map<PlayerID, int32_t>& scores) override {
        if (auto* b = bar.Get()) b->OnUpdateScores(scores);
    }
    void OnUpdateSpecking(PlayerID seat, bool speaking) override {
        if (auto* b = bar.Get()) b->OnUpdateSpecking(seat, speaking);
    }
    void SetGrayscaleOnLooseOrLeft(PlayerID seat, bool grayed) override {
        if (auto* b = bar.Get()) b->SetGrayscaleOnLooseOrLeft(seat, grayed);
    }
    void OnReceivedSticker(PlayerID seat, const std::string& name) override {
        if (auto* b = bar.Get()) b->OnReceivedSticker(seat, name);
    }
    void OnReceivedChat(PlayerID seat, const std::string& name) override {
        if (auto* b = bar.Get()) b->OnReceivedChat(seat, name);
    }
    void ShowFoldAnimation(PlayerID seat) override {
        if (auto* b = bar.Get()) b->ShowFoldAnimation(seat);
    }
    [[nodiscard]] std::map<PlayerID, AvatarData> MapPlayerIDAvatarDataDictionary() const override {
        auto* b = bar.Get();
        // Returned by value, so the caller holds its own map and changes to it do not reach the
        // bar.
        return b ? b->MapPlayerIDAvatarDataDictionary : std::map<PlayerID, AvatarData>{};
    }

private:
    WeakRef<AvatarContoller> bar;
};
