#pragma once
// The party lobby: the player's own slot and the arena's other seats, inviting and kicking for
// the leader, the ready mark for members, a short chat, the search with its elapsed time, tips
// and found marks, and the match-found view that hands the match to the match screen.
//
//   Panel_Party.cpp           set-up and roles, members coming and going, inviting, the two
//                             views, timers and tips, closing, pause, socket loss, destruction
//   Panel_PartyMessages.cpp   the ready check, chat, kick, the start, cancelling, every party
//                             message and the hand-over of a found or created match
//   Panel_PartyTemplate.cpp   the layout
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Panel.h"
#include "match/MatchmakerData.h"
#include "party/PartyLobbyStates.h"
#include "party/PartyOpCodes.h"
#include "party/PartyPlayer.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"

class AssetLoader;
class BIManager;
class Button;
class EventBroker;
class GameObject;
class Image;
class InputField;
class NakamaManager;
class PartyPlayerController;
class Text;

class Panel_Party : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Party";
    static constexpr size_t kMaxChatUnits = 48;
    static constexpr double kHandOverSeconds = 3;
    static constexpr double kTipSeconds = 3;

    struct PartyChatMessage {
        std::string userId;
        std::string msg;
    };

    Panel_Party();

    // Editor-set.
    WeakRef<Button> backButton;
    WeakRef<Button> startMatchButton;
    WeakRef<GameObject> startMatchMessageBoxGameObject;
    WeakRef<InputField> sendMsgInputField;
    WeakRef<Button> sendMsgButton;
    WeakRef<GameObject> lockedMessageGameObject;
    WeakRef<Button> readyButton;
    WeakRef<Text> readyButtonText;
    std::string greenButtonSprite;
    std::string redButtonSprite;
    WeakRef<GameObject> readyMessageBoxGameObject;
    WeakRef<Image> arenaImage;
    WeakRef<Image> matchMakerMatchedArenaImage;
    WeakRef<GameObject> tipGameObject;
    WeakRef<Text> tipText;
    std::vector<std::string> tipStringList;
    WeakRef<Text> timePassedText;
    WeakRef<GameObject> rewardGameObject;
    WeakRef<Image> rewardImage;
    WeakRef<Text> rewardText;
    WeakRef<GameObject> matchMakerMatchedGameObject;
    WeakRef<PartyPlayerController> partyPlayerController;

    // State.
    MatchmakerData matchMakerData;
    PartyMemberState partyMemberState = PartyMemberState::Locked;
    PartyState partyState = PartyState::Party;
    PartyStatusEnum partyStatusEnum = PartyStatusEnum::OpenToJoin;
    bool selfReadyStatus = false;
    bool isPartyCreated = false;
    int32_t lastPlayerInListIndex = 0;
    int32_t timer = 0;

    // ---- set-up and the lobby's own (Panel_Party.cpp) ------------------------------------------
    void Setup(MatchmakerData matchmakerData, PartyMemberState memberState, PartyState state);
    void Close() override;
    void OnBackButtonClicked();
    void OnPartyBackButtonClicked();
    void OnSendMsgButton();
    void InviteFriends();
    void KickPlayer(const std::string& userId);
    void OnReceivedPartyPresenceJoined(const std::vector<PartyPlayer>& players);
    void OnReceivedPartyPresenceLeaved(const std::vector<PartyPlayer>& players);
    void OnSocketClosed();
    void OnApplicationPause(bool paused);
    void SwitchPartyState(PartyState state);
    void SwitchPartyStatus(PartyStatusEnum status);
    // The invitation dialog's post into the group chat: the lobby's arena, status and party.
    void SendInviteToGroup();
    void JoinPlayer(const std::string& userId);
    void LeavePlayer(const std::string& userId);
    void StartTimer();
    void ShowTip();

    // ---- party messages and the start (Panel_PartyMessages.cpp) --------------------------------
    void OnReadyButton();
    [[nodiscard]] Task<void> SendReadyCheckStatus();
    [[nodiscard]] Task<void> SendNotReadyCheckStatus();
    [[nodiscard]] Task<void> SendReadyCheckStatusAgain();
    [[nodiscard]] bool IsMembersReady(std::vector<PartyPlayer>* unready = nullptr) const;
    void OnSendMsgEndEdit(const std::string& text);
    void OnStartMatchButton();
    void StartNormalMatchmaking();
    [[nodiscard]] Task<void> StartPartyMatchmaking();
    [[nodiscard]] Task<void> StartFullPartyMatch();
    void OnMatchMakerBackButtonClicked();
    void OnReceivedPartyData(PartyOpCodes code, const std::string& data);
    void OnReceivedMatchmakerMatched(const MatchmakerMatched& matched);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void InitializeRole();
    void ShowReadyButton();
    void PlaceMembers();
    void ShowFor(const WeakRef<GameObject>& object, double seconds);
    [[nodiscard]] Task<void> InviteFriendsAsync();
    // Lets a group-chat call of the facade run on and logs its failure; started outside the
    // lobby's own tasks, so a lobby that closes first loses neither the call nor its log.
    static void StartGroupCall(Task<void> call);
    [[nodiscard]] static Task<void> LoggedGroupCall(Task<void> call);
    [[nodiscard]] Task<void> TipLoop(std::weak_ptr<int> loop);
    [[nodiscard]] Task<void> TimerLoop(std::weak_ptr<int> loop);
    [[nodiscard]] Task<void> PresenceJoined(std::vector<PartyPlayer> players);
    [[nodiscard]] Task<void> UpdateStatus(PartyStatusEnum status);
    [[nodiscard]] Task<void> CloseAsync();
    [[nodiscard]] Task<void> PauseAsync(bool paused);
    [[nodiscard]] Task<void> StartAsync();
    [[nodiscard]] Task<void> CancelSearchAsync();
    [[nodiscard]] Task<void> ReceivedAsync(PartyOpCodes code, std::string data);
    [[nodiscard]] Task<void> KickedAsync(std::string userId);
    [[nodiscard]] Task<void> MatchedAsync(MatchmakerMatched matched);
    // The match-found view, the other players' profiles and, 3 seconds later, the match screen.
    [[nodiscard]] Task<void> MatchFound(std::string matchId, std::vector<std::string> otherUserIds, int32_t boxCount);
    [[nodiscard]] Task<void> SendMessageAsync(std::string text);
    [[nodiscard]] std::string ArenaName() const;
    [[nodiscard]] std::string EventCategory() const;
    [[nodiscard]] std::string Level() const;
    [[nodiscard]] std::string TimeValue() const;
    void Design(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                const std::string& e = {});

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<BIManager> biManager;
    EventSubscription pauseSubscription;
    // The running search counter and tip loop: a new one replaces the old.
    std::shared_ptr<int> timerLoop;
    std::shared_ptr<int> tipLoop;
    int32_t firstFoundMoment = 0;
    int32_t secondFoundMoment = 0;
    bool socketClosedSubscribed = false;
    bool handingOver = false;
};
