#pragma once
// The lobby's row of slots: laid out for two or four seats, filled for the local player's role,
// members added and removed, chat lines and ready marks passed to their slot, the searching view
// and the row's entrance.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "framework/extensions/OrderedDictionary.h"
#include "match/MatchmakerData.h"
#include "party/PartyItemPresenter.h"
#include "party/PartyLobbyStates.h"
#include "party/PartyPlayer.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

class Image;
class RectTransform;

class PartyPlayerController : public Component {
public:
    static constexpr const char* kEmptyAvatar = "Avatar_Opponent";
    static constexpr double kSignGrowSeconds = 0.1;

    // Editor-set.
    std::vector<WeakRef<PartyItemPresenter>> partyItemPresenters;
    double ItemsOutgoingTime = 0.25;
    double ItemsIngoingTime = 0.1;
    WeakRef<GameObject> vsImageGameObject;
    WeakRef<GameObject> findingGameObject;
    WeakRef<Image> modeImage;
    std::string vsModeSprite;
    std::string andModeSprite;
    WeakRef<RectTransform> startLocationTransform;  // where the slots fly in from

    int32_t playerNunmber = 0;
    NakamaUserData selfNakamauserData;
    MatchmakerData matchMakerData;

    [[nodiscard]] PartyItemPresenter* Slot(int32_t index) const;

    void Setup(int32_t playerNumber, const NakamaUserData& self, const MatchmakerData& data);
    void StartAnimation(PartyState partyState);
    void InitializeLocked(const NakamaUserData& self);
    void InitializeLeader(const NakamaUserData& self, std::function<void()> invite);
    void InitializeMember(const NakamaUserData& self, bool ready);
    void JoinPlayer(const PartyPlayer& partyPlayer, const std::string& leaderUserId, const std::string& selfUserId,
                    std::function<void()> kick);
    void LeavePlayer(int32_t targetIndex, bool isSelfLeader, std::function<void()> invite);
    void ShowPartyMessage(int32_t index, const std::string& message);
    void SetReadyCheck(int32_t index, bool isReadyCheck);
    void SwitchState(PartyState partyState, PartyMemberState partyMemberState, const std::optional<Party>& party,
                     const OrderedDictionary<std::string, PartyPlayer>& partyPlayerDictionary);
    void OnMatchMakerMatched();

private:
    // The second half of the entrance, once the sign has grown.
    void FlySlotsIn();
    void KillEntrance();

    std::vector<Tween> entrance;  // the running entrance's tweens, stopped when it starts again
    void Fill(int32_t index, PartyModelItem model);
    [[nodiscard]] PartyModelItem SelfModel(PartyMemberState role, const NakamaUserData& self) const;
    [[nodiscard]] std::string ArenaName() const;
};
