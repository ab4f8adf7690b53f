#pragma once
// The player bar: the seats of a match around the board, one seat view per screen corner, and
// the only way the game screens reach those views. It places the seats so that the player
// holding the phone is always at the bottom left, builds the seat records of games on the
// phone, and hands every per-seat event (turn, timer, score, speech, lost or left, sticker,
// phrase, fold) to the right seat view.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/GamePlatform.h"
#include "board/PlayerPlacement.h"
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"
#include "match/ArenaItem.h"

class AvatarPresenter;

class AvatarContoller final : public Component {
public:
    static constexpr const char* kTemplateKey = "AvatarContoller";

    // Editor-set: the four seat views in corner order (bottom left first), and how the seat to
    // move and the others are drawn.
    std::vector<WeakRef<AvatarPresenter>> avatarPresenterList;
    float changeTurnScaleTime = 0.5f;
    Vector3 changeTurnOnScale = Vector3::One();
    Vector3 changeTurnOffScale = Vector3::One();

    // The match, once set up.
    std::map<PlayerPlaceId, PlayerID> MapPlayerPlaceIdPlayerID;
    std::map<PlayerID, WeakRef<AvatarPresenter>> AvatarsPresenterDictionary;
    std::map<PlayerID, AvatarData> MapPlayerIDAvatarDataDictionary;

    // A game on the phone: seat 1 is the own profile, the others bots or people sharing it.
    void SetupOffline(GamePlatform gamePlatform, int32_t playerNumber);
    // An online match seen from `selfPlayerID`, with the records the server's start gave.
    void SetupOnline(int32_t playerNumber, const std::map<PlayerID, AvatarData>& avatarDataDictionary,
                     PlayerID selfPlayerID, std::function<void(bool)> inputEnableAction, const ArenaItem& arenaItem);

    void OnSelectPlayerTurn(PlayerID turnPlayerID, float time, float remainTime);
    void OnWaitForSelect(PlayerID turnPlayerID, float time);
    void CancelOnWaitForSelect(PlayerID turnPlayerID);
    void OnUpdateScores(const std::map<PlayerID, int32_t>& scores);
    void OnUpdateSpecking(PlayerID playerID, bool speaking);
    void SetGrayscaleOnLooseOrLeft(PlayerID playerID, bool grayed);
    void OnReceivedSticker(PlayerID playerID, const std::string& stickerName);
    void OnReceivedChat(PlayerID playerID, const std::string& chatName);
    void ShowFoldAnimation(PlayerID playerID);

    // The seat's view, or null (logged) for a seat the match does not have.
    [[nodiscard]] AvatarPresenter* SeatView(PlayerID playerID, const char* caller) const;

private:
    // The views of the placement, by seat; the corners left out are hidden.
    void MapViews(const PlayerPlacement& placement);
    // The placed seats' views in corner order.
    [[nodiscard]] std::vector<std::pair<PlayerPlaceId, AvatarPresenter*>> PlacedViews() const;
};
