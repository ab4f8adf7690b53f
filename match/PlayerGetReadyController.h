#pragma once
// The versus screen over the online match screen: the players' cards slide in when the server
// names the seated players, slide away when the game starts, come back at the finish under the
// outcome title, and show that the match did not start when the server cancels it.
//
// Card slots 0 to 3 from the top: two players use slots 1 (the opponent) and 2 (the player);
// four use all four with the player in slot 3 and, in the arena for teams, the teammate in slot 2.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/GameFinishState.h"
#include "board/PlayerID.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/PlayerGetReadyItemPresenter.h"
#include "server/NakamaUserData.h"

class PlayerGetReadyController final : public Component {
public:
    static constexpr const char* kTemplateKey = "PlayerGetReadyController";
    static constexpr float kTwoPlayerShift = 100;

    // Editor-set.
    WeakRef<Animator> animator;  // "Close" at the finish
    WeakRef<GameObject> titleGameObject;
    WeakRef<Text> titleText;
    std::vector<WeakRef<PlayerGetReadyItemPresenter>> playerGetReadyItemPresenters;  // slots 0 to 3
    float goAwayTime = 1;
    float titleTargetY = 50;
    std::vector<float> itemTargetYList;  // each slot's y when the game starts
    WeakRef<RectTransform> targetTitleTransform;  // where the title goes at the finish
    WeakRef<GameObject> cancellGameObject;

    int32_t playerCount = 0;

    // Fills the cards, each awaited, then calls `done`. `players` (seat to user id) is given
    // for the arena for teams only.
    [[nodiscard]] Task<void> Setup(std::vector<NakamaUserData> opponentNakamaUserDataList,
                                   NakamaUserData selfNakamaUserData, std::function<void()> done,
                                   std::optional<std::map<PlayerID, std::string>> players);
    void GameGotReady();
    void SetFinishTitle(GameFinishState state);
    void SetMatchCancelled(std::function<void()> action);

    [[nodiscard]] static std::string FinishTitle(GameFinishState state);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] PlayerGetReadyItemPresenter* Slot(size_t index) const;
    void Shift(size_t index, float dy) const;
};
