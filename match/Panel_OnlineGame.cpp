/*
 * Brings the match screen up and then shows the play on it. Setup prepares the camera, background,
 * event handlers, board object and buttons before it joins the match; StartGame later fills in the
 * seats, cosmetics and board, then replays the messages that queued up while it was building. From
 * there the turn methods pass what they are given to the board and the player bar, either of which
 * may be absent. Work that spans frames holds a weak reference to the screen and tests it after
 * each wait, because the player can close the screen at such a point. SelfPlayerID and arenaItem
 * are read here but not set, so StartGame relies on them being filled in beforehand.
 */
#include "match/Panel_OnlineGame.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Canvas.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/SceneDataHolder.h"
#include "framework/core/ServiceLocator.h"
#include "match/MatchMessageCodec.h"
#include "match/PlayerGetReadyController.h"
#include "match/TeamScoreController.h"
#include "server/NakamaExtension.h"
#include "server/NakamaManager.h"

namespace {

// The profile of a seat's user record of the start or rejoin.
NakamaUserData ProfileOf(const ApiUser& user) {
    NakamaMatchUserRecord record;
    record.id = user.Id;
    record.username = user.Username;
    record.displayName = user.DisplayName;
    record.avatarUrl = user.AvatarUrl;
    record.metadata = user.Metadata.empty() ? "{}" : user.Metadata;  // a seat without metadata has the defaults
    record.createTime = user.CreateTime;
    auto built = NakamaExtension::GetNakamaUserData(record);
    if (built.ok()) return built.value;
    GlobalLogger::LogWarning("Panel_Game :: the profile of " + user.Id + " could not be read: " + built.error.ToString());
    NakamaUserData plain;
    plain.UserID = user.Id;
    plain.Username = user.Username;
    plain.DisplayName = user.DisplayName;
    return plain;
}

template <typename T>
T ValueOr(const std::map<PlayerID, T>& map, PlayerID seat, T fallback) {
    auto it = map.find(seat);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

// Each service is looked up once and may be null, which is why the methods below test the pointers
// before use.
Panel_OnlineGame::Panel_OnlineGame()
    : nakamaManager(ServiceLocator::TryFind<NakamaManager>()),
      eventBroker(ServiceLocator::TryFind<EventBroker>()),
      biManager(ServiceLocator::TryFind<BIManager>()) {
    // Static, so the empty dictionary outlives the screen even if the match state keeps a
    // reference to it.
    static const std::map<std::string, ArenaItem> kNoArenas;
    matchState = std::make_unique<OnlineMatchState>(nakamaManager ? nakamaManager->arenaItemDictionary : kNoArenas);
}

void Panel_OnlineGame::OnCreated() {
    Panel::OnCreated();
    OnCreatedChecks();
    if (nakamaManager) matchState->SetSelfUserId(nakamaManager->NakamaUserId);
    // The weak reference keeps the subscription from holding the screen alive, and a pause that
    // arrives after the screen has gone is ignored.
    pauseSubscription = Application::Shared().pauseChanged.Subscribe([self = WeakRef(this)](bool paused) {
        if (self) self->OnApplicationPause(paused);
    });
}

PemtarPresenter* Panel_OnlineGame::Board() const { return pemtarPresenter.Get(); }

std::string Panel_OnlineGame::ArenaLabel() const {
    if (!arenaItem) return {};
    return MemberName(arenaItem->arenaType) + "_" + std::to_string(arenaItem->boxCount) + "_" +
           std::to_string(arenaItem->playerCount);
}

// Gives "0" when there is no server facade or no own profile yet, so the caller can use the text
// without a test.
std::string Panel_OnlineGame::LevelText() const {
    const auto& self = nakamaManager ? nakamaManager->selfNakamaUserData : nullptr;
    return std::to_string(self ? self->Level : 0);
}

// Analytics is optional: without the service the event is dropped, so callers need no test of
// their own. The same holds for the onboarding steps and the two sound helpers below.
void Panel_OnlineGame::Design(const std::string& c1, const std::string& c2, const std::string& c3,
                              const std::string& c4, const std::string& c5) {
    if (biManager) biManager->GameAnalyticsDesign(c1, c2, c3, c4, c5);
}

void Panel_OnlineGame::Onboarding(int step) {
    if (biManager) biManager->OnboardingActionHappened(static_cast<onboardingStates>(step));
}

void Panel_OnlineGame::PlaySound(const char* name) const {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

void Panel_OnlineGame::StopSound(const char* name) const {
    if (auto* audio = AudioManager::Instance()) audio->Stop(name);
}

// Returns a copy, so a change made to the result does not reach the bar or the screen. When a bar
// exists its records take precedence over seatAvatarData.
std::map<PlayerID, AvatarData> Panel_OnlineGame::SeatMap() const {
    return avatarContoller ? avatarContoller->MapPlayerIDAvatarDataDictionary() : seatAvatarData;
}

// The pointer leads into the dictionary, which StartGame clears and refills. Use it at once and
// don't keep it across a co_await or a new start. An unknown user gives null.
const AvatarData* Panel_OnlineGame::SeatOfUser(const std::string& userId) const {
    auto it = UserIDAvatarDataDictionary.find(userId);
    return it == UserIDAvatarDataDictionary.end() ? nullptr : &it->second;
}

// The own board skin's background, filling the camera's view behind the board.
void Panel_OnlineGame::ShowBackground(const std::shared_ptr<const Sprite>& sprite) {
    auto* coordinator = ClientCoordinator::Instance();
    auto* holder = coordinator ? coordinator->sceneDataHolder.Get() : nullptr;
    auto* parent = holder ? holder->gameHolder.Get() : nullptr;
    if (!parent || !sprite) return;
    // A second call reuses the renderer and only swaps its sprite, so backgrounds don't pile up
    // under the holder.
    auto* renderer = gamebackgroundImage.Get();
    if (!renderer) {
        auto& object = parent->CreateChild("GameBackground");
        renderer = &object.AddComponent<SpriteRenderer>();
        renderer->sortingOrder = -100;
        gamebackgroundImage = WeakRef(renderer);
    }
    renderer->sprite = sprite;
    auto& object = renderer->GetGameObject();
    if (presenterConfig) {
        object.SetPosition({presenterConfig->cameraPosition.x, presenterConfig->cameraPosition.y, 0});
        const float height = sprite->WorldSize().y;
        if (height > 0) {
            // cameraSize is half the visible height, hence the factor 2. With a cameraSize of 6
            // and a sprite 4 units high, the scale is 2 * 6 / 4 = 3 and the picture is 12 units
            // high, just filling the view. Both axes share the scale, so the picture keeps its
            // proportions; the height test above avoids a division by zero.
            const float scale = 2 * presenterConfig->cameraSize / height;
            object.SetLocalScale({scale, scale, 1});
        }
    }
}

// ---- entries ----------------------------------------------------------------------------------

Task<void> Panel_OnlineGame::SetupWaitGameGetReady(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                                   std::string matchId, std::vector<NakamaUserData> opponents,
                                                   NakamaUserData self, MatchmakerData matchmakerData) {
    // Set before Setup runs, since Setup reads it after the join to lift the loading veil, and
    // StartGame reads it to choose between the versus exit and the immediate start particles.
    isUsingGameGetReady = true;
    if (auto* image = gameReadyArenaImage.Get(); image && matchmakerData.ArenaItem) {
        if (auto assets = ServiceLocator::TryFind<AssetLoader>()) image->sprite = assets->GetArenaTypeIconSprite(*matchmakerData.ArenaItem);
    }
    if (auto* layer = waitGameGetReadyGameObject.Get()) layer->SetActive(true);
    Onboarding(13);  // DisplayBanners
    opponentNakamaUserDataList = std::move(opponents);
    selfNakamaUserData = std::move(self);
    auto setup = Setup(std::move(config), std::move(matchId));
    co_await std::move(setup);
}

Task<void> Panel_OnlineGame::Setup(std::shared_ptr<const PemtarPresenterConfigScriptableObject> config,
                                   std::string matchId) {
    auto self = WeakRef(this);
    GlobalLogger::Log("Panel_Game :: matchId " + matchId);
    if (auto* loading = loadingAnimation.Get()) loading->SetActive(true);
    // A local owner keeps the facade alive through the awaits below, even if the screen and its
    // member are destroyed meanwhile; the clean-up after a failed join still needs it.
    auto nakama = nakamaManager;
    if (!nakama) throw std::runtime_error("Panel_OnlineGame: no game-server facade");
    auto status = nakama->UpdateSelfStatus(FriendStatus::OnlineMatch);
    co_await std::move(status);
    if (!self) co_return;
    IsVoiceChatEnabled = nakama->selfNakamaUserData && nakama->selfNakamaUserData->IsVoiceChatEnabled;
    // Must be stored before ShowBackground is called, because the background takes its position
    // and scale from this config.
    presenterConfig = config;
    MatchID = matchId;
    auto* coordinator = ClientCoordinator::Instance();
    if (coordinator && presenterConfig) coordinator->SetCameraProperties(*presenterConfig);
    if (auto loader = ServiceLocator::TryFind<CosmeticLoader>()) {
        const std::string boardName =
            nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Board.value_or("") : std::string();
        auto loading = loader->GetBoardData(boardName);
        auto board = co_await std::move(loading);
        if (!self) co_return;
        if (!self) co_return;
        ShowBackground(board ? board->GetGameBackgroundSprite() : nullptr);
    }
    // Not awaited: it waits for arenaItem, and holding Setup here for that would keep the match
    // from being joined.
    FireAndForget(StartTask([this] { return SetArenaImageAndFold(); }));

    // The handlers are attached before JoinMatch, so messages that come in as soon as the join
    // succeeds already have a receiver.
    if (eventBroker) {
        eventBroker->SocketOnReceivedMatchPresence.Assign(*this, &Panel_OnlineGame::OnReceivedMatchPresence);
        eventBroker->SocketOnReceivedMatchState.Assign(*this, &Panel_OnlineGame::OnReceivedMatchState);
        eventBroker->WalletUpdated.Add(*this, &Panel_OnlineGame::OnWalletUpdated);
        eventBroker->OnSocketClosed.Add(*this, &Panel_OnlineGame::OnSocketClosed);
    }
    if (auto* text = gemText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(nakama->Wallet->Gems));

    GlobalLogger::Log("Panel_Game :: Setup PemtarPresenter");
    auto* holder = coordinator ? coordinator->sceneDataHolder.Get() : nullptr;
    GameObject* parent = holder ? holder->gameHolder.Get() : nullptr;
    if (auto* catalogue = AssetCatalogue::Current(); catalogue && !pemtarGamePrefab.empty()) {
        // The handle is held while the board builds: dropping it cancels the build.
        InstanceHandle handle = catalogue->InstantiateAsync(pemtarGamePrefab, parent);
        WeakRef<GameObject> created = co_await handle.ToTask();
        if (!self) {
            // The board hangs under the scene's game holder, not under this screen, so closing the
            // screen during the build would leave it behind unless it is destroyed here.
            if (created) Destroy(created.Get());
            co_return;
        }
        if (created) {
            _instancedPemtarGame = created;
            pemtarPresenter = WeakRef(created->GetComponent<PemtarPresenter>());
        }
    }
    GlobalLogger::Log("Panel_Game :: GameModel");

    // Clears a button's old listeners before adding the new one, so a repeated Setup doesn't make
    // one press act twice. Buttons the layout lacks are skipped.
    auto bind = [this](const WeakRef<Button>& button, void (Panel_OnlineGame::*handler)()) {
        auto* b = button.Get();
        if (!b) return;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([me = WeakRef(this), handler] {
            if (me) (me.Get()->*handler)();
        });
    };
    bind(printBoard, &Panel_OnlineGame::SendTestOpCodeMessage);
    bind(hintButton, &Panel_OnlineGame::OnHintButtonClicked);
    bind(settingsButton, &Panel_OnlineGame::OnSettingButtonClicked);
    bind(stickerButton, &Panel_OnlineGame::OnStickerButtonClicked);
    bind(chatButton, &Panel_OnlineGame::OnChatButtonClicked);
    bind(foldButton, &Panel_OnlineGame::OnFoldButtonClicked);
    if (auto* audio = AudioManager::Instance()) {
        musicWasOn = audio->GetAudioStates().first;
        audio->OnOffMusic(true);
    }
    PlaySound("MATCH-START-BANNER");

    // The outcome is carried out of the try block in a flag because C++ forbids co_await inside a
    // catch handler, and the clean-up after a failure has to await.
    bool joined = true;
    try {
        auto joining = nakama->JoinMatch(matchId);
        co_await std::move(joining);
    } catch (const std::exception& error) {
        GlobalLogger::Log(std::string("Panel_Game :: error on joining the match: ") + error.what());
        joined = false;
    }
    if (self && joined && isUsingGameGetReady) {
        // The versus layer is the wait's own view: no loading veil over the players' cards.
        if (auto* loading = loadingAnimation.Get()) loading->SetActive(false);
    }
    // Reached past this point only when the join failed and the screen still exists. Both the
    // single and the party matchmaker entries are removed before closing, and the screen is tested
    // again because it may have gone during those awaits.
    if (!self || joined) co_return;
    auto removing = nakama->RemoveMatchMaker();
    co_await std::move(removing);
    auto removingParty = nakama->RemoveMatchMakerParty();
    co_await std::move(removingParty);
    if (self) self->Close();
}

Task<void> Panel_OnlineGame::SetArenaImageAndFold() {
    auto self = WeakRef(this);
    while (self && !self->arenaItem) co_await NextFrame(LifetimeToken());
    if (!self) co_return;
    if (auto* image = arenaImage.Get()) {
        if (auto assets = ServiceLocator::TryFind<AssetLoader>()) image->sprite = assets->GetArenaTypeIconSprite(*arenaItem);
    }
    if (auto* bar = teamScoreGameObject.Get()) bar->SetActive(IsTeamArena());
}

// ---- the start ----------------------------------------------------------------------------------

Task<void> Panel_OnlineGame::StartGame(StartGameMessage message, std::function<void()> doneAction,
                                       std::function<void()> afterBoard) {
    auto self = WeakRef(this);
    PlaySound("MATCH-START-GAME");
    GlobalLogger::Log("Panel_Game :: StartGame " + MatchMessageCodec::Dump(MatchMessageCodec::ToJson(message)));
    if (nakamaManager) FireAndForget(nakamaManager->UpdateSelfStatus(FriendStatus::OnlineMatch));
    UpdateHintCost(message.hint_cost);
    // A seat without an entry gets price 0, which UpdateFoldCost shows as free.
    UpdateFoldCost(ValueOr(message.player_fold_costs, SelfPlayerID, 0));

    std::map<PlayerID, AvatarData> seats;
    UserIDAvatarDataDictionary.clear();
    for (const auto& [seat, user] : message.players_nakama_api_user) {
        NakamaUserData profile = ProfileOf(user);
        AvatarData record(profile, seat, ValueOr(message.player_scores, seat, 0), ValueOr(message.player_health, seat, 0));
        seats[seat] = record;
        // The user id from the profile is the key where there is one, with the id from the message
        // as the fallback.
        UserIDAvatarDataDictionary[profile.UserID.value_or(user.Id)] = record;
        // Every player met who is not a friend yet becomes a friend suggestion (not the player).
        if (nakamaManager && nakamaManager->mutualFriendsDictionary.count(user.Id) == 0) {
            nakamaManager->AddSuggestionsFriend(user.Id, profile);
        }
    }
    seatAvatarData = seats;
    // A seat list that is already present is kept; the message fills it only when there is none.
    if (!players) {
        std::map<PlayerID, std::string> seated;
        for (const auto& [seat, user] : message.players_nakama_api_user) seated[seat] = user.Id;
        players = seated;
    }
    const ArenaItem arena = arenaItem.value_or(ArenaItem{});
    if (avatarContoller) {
        avatarContoller->SetupOnline(message.player_number, seats, SelfPlayerID, [self](bool enabled) {
            if (self && self->Board()) self->Board()->IsInputEnabled = enabled;
        }, arena);
    }
    // Made anew for each start, so the looks of an earlier seating don't carry over. Its Setup is
    // awaited, and the screen may be closed meanwhile, hence the test that follows.
    gameCosmeticManager = std::make_shared<GameCosmeticManager>();
    auto cosmetics = gameCosmeticManager->Setup(seats, message.player_number);
    co_await std::move(cosmetics);
    if (!self) co_return;

    if (auto* board = Board()) {
        board->Setup(presenterConfig, message.player_number, gameCosmeticManager, SelfPlayerID);
        board->HintLineButton = hintButton;
        board->OnStartGame(SelfPlayerID);
    }
    GlobalLogger::Log("Panel_Game :: SelfPlayerID " + std::string(PlayerIDName(SelfPlayerID)));
    // Set before the queue is emptied, since the board can now take messages. afterBoard runs
    // ahead of the queue, so whatever it applies is in place before the later messages.
    boardReady = true;
    if (afterBoard) afterBoard();
    // Each message is taken off the queue before it is dispatched, so it can't be handled twice.
    // The screen is tested on every pass because a dispatched message may close it.
    while (self && !waitingForBoard.empty()) {
        auto next = std::move(waitingForBoard.front());
        waitingForBoard.pop_front();
        Dispatch(next);
    }
    if (!self) co_return;

    // Push-to-talk: the talk button and, 2 s later, the voice client in the match's room; or the
    // button that says voice is off.
    if (auto* voice = voiceChatButton.Get()) voice->GetGameObject().SetActive(IsVoiceChatEnabled);
    if (IsVoiceChatEnabled) {
        Tween::DelayedCall(this, kVoiceStartSeconds, [me = WeakRef(this)] {
            if (me) me->CreateVoiceClient();
        });
    } else {
        instancePhotonVoice = nullptr;
        voiceCtrl = nullptr;
    }
    if (auto* disabled = disabledVoiceButton.Get()) {
        disabled->GetGameObject().SetActive(!IsVoiceChatEnabled);
        // Cleared even when voice is on, so a listener from an earlier start can't remain on the
        // button.
        disabled->onClick.RemoveAllListeners();
        if (!IsVoiceChatEnabled) {
            disabled->onClick.AddListener([me = WeakRef(this)] {
                if (me) me->OnDisabledVoiceButtonClicked();
            });
        }
    }

    if (auto* loading = loadingAnimation.Get()) loading->SetActive(false);
    if (doneAction) doneAction();
    if (isUsingGameGetReady) {
        GameGotReady();
    } else if (auto* particles = startGameParticleGameObject.Get()) {
        particles->SetActive(true);
    }
    bool recorded = false;
    // Tries the steps in order and stops at the first one the analytics service answers with true.
    // If 14 and 23 give false and 24 gives true, then 25 and 26 are not tried and 27 is not sent;
    // 27 goes out only when all five give false.
    for (int step : {14, 23, 24, 25, 26}) {
        if (biManager && biManager->OnboardingActionHappened(static_cast<onboardingStates>(step))) {
            recorded = true;
            break;
        }
    }
    if (!recorded) Onboarding(27);

    if (!popupStartGameAsset.empty()) {
        // The banner appears 3 s after this point and is destroyed 5 s later, so it is gone after
        // about 8 s. The catalogue and canvas are looked up when the timer fires, not now, because
        // the scene may have changed by then.
        Tween::DelayedCall(this, 3, [me = WeakRef(this)] {
            auto* catalogue = AssetCatalogue::Current();
            auto* coordinator = ClientCoordinator::Instance();
            auto* holder = coordinator ? coordinator->sceneDataHolder.Get() : nullptr;
            auto* canvas = holder ? holder->mainCanvas.Get() : nullptr;
            if (!me || !catalogue || !canvas) return;
            if (auto* banner = catalogue->Instantiate(me->popupStartGameAsset, &canvas->GetGameObject())) {
                Destroy(banner, 5);
            }
        });
    }
}

void Panel_OnlineGame::GameGotReady() {
    Tween::DelayedCall(this, 2, [me = WeakRef(this)] {
        if (!me) return;
        if (auto* versus = me->playerGetReadyController.Get()) versus->GameGotReady();
        if (auto* animator = me->waitGameGetReadyAnimator.Get()) animator->Play("OnlineGameStart");
        Tween::DelayedCall(me.Get(), 0.5, [me] {
            auto* image = me ? me->waitGameGetReadyImage.Get() : nullptr;
            if (!image) return;
            Color colour = image->color;
            // Starts the fade from full opacity, whatever alpha the image had before.
            colour.a = 1;
            image->color = colour;
            Tween::Fade(*image, 0, 1).OnComplete([me] {
                if (!me) return;
                // The layer is switched off only once the fade is complete; doing it earlier would
                // cut the fade short. The start particles wait for the same moment so that the
                // versus layer doesn't cover them.
                if (auto* layer = me->waitGameGetReadyGameObject.Get()) layer->SetActive(false);
                if (auto* particles = me->startGameParticleGameObject.Get()) particles->SetActive(true);
            });
        });
    });
}

// ---- turns ----------------------------------------------------------------------------------------

void Panel_OnlineGame::SelectPlayerTurn(PlayerID playerID, const std::function<void()>& doneAction, float remainTime) {
    GlobalLogger::Log("Panel_Game :: SelectPlayerTurn playerID : " + std::string(PlayerIDName(playerID)));
    if (auto* board = Board()) board->OnTurnChanged(playerID);
    if (doneAction) doneAction();
    // The bar gets the full turn length as well as the seconds left, so a turn joined midway can
    // be told from a fresh one: 15 and 6 mean that 9 s have already passed.
    if (avatarContoller) avatarContoller->OnSelectPlayerTurn(playerID, TurnTimeNormalSec, remainTime);
}

void Panel_OnlineGame::WaitForSelect(PlayerID playerID, MoveSender doneAction, const WaitForSelectMessage& message) {
    GlobalLogger::Log("Panel_Game :: WaitForSelect playerID : " + std::string(PlayerIDName(playerID)));
    if (auto* board = Board()) {
        // Stays empty when no sender was given, so the board receives an empty function and not a
        // wrapper that would call nothing.
        MoveSender wrapped;
        if (doneAction) {
            // Runs when the board reports a choice: the tick sound and the bar's wait end first,
            // then the move is passed on. The bar is cancelled for the seat whose turn was opened,
            // while the sender gets the seat the board reports. If the screen has gone, the move
            // is not sent.
            wrapped = [me = WeakRef(this), playerID, done = std::move(doneAction)](PlayerID seat, DoneActionType type,
                                                                                 std::optional<LineModel> line) {
                if (!me) return;
                me->StopSound(kTickSound);
                if (me->avatarContoller) me->avatarContoller->CancelOnWaitForSelect(playerID);
                done(seat, type, line);
            };
        }
        board->OnWaitForSelectOnline(playerID, SelfPlayerID, std::move(wrapped), message.horizontal_lines,
                                     message.vertical_lines, TurnTimeNormalSec);
    }
    if (avatarContoller) avatarContoller->OnWaitForSelect(playerID, TurnTimeNormalSec);
    // Hint and fold are open only during the own turn; another seat's turn locks both.
    SetActiveHintButton(playerID == SelfPlayerID);
    SetActiveFoldButton(playerID == SelfPlayerID);
}

void Panel_OnlineGame::SelectLine(PlayerID playerID, LineModel line, const std::function<void()>& doneAction) {
    // Only the own lines count towards the milestones. Testing for exactly 1 and 5 reports each of
    // them once, because the count rises by one per line.
    if (playerID == SelfPlayerID) {
        ++selfDrawnLinesCount;
        if (selfDrawnLinesCount == 1) Onboarding(15);  // Draw1stLine
        if (selfDrawnLinesCount == 5) Onboarding(16);  // Draw5thLine
    }
    // Stopped here as well as in the move wrapper, since a line drawn by another seat does not
    // pass through this player's wrapper.
    StopSound(kTickSound);
    PlaySound("MATCH-SELECT-LINE");
    GlobalLogger::Log("Panel_Game :: SelectLine playerID : " + std::string(PlayerIDName(playerID)) + " : " + line.ToJson());
    if (auto* board = Board()) board->OnSelectLine(playerID, line);
    if (doneAction) doneAction();
}

std::vector<BoxPosition> Panel_OnlineGame::NewBoxes(std::vector<BoxPosition> boxList) {
    std::vector<BoxPosition> fresh;
    for (const auto& box : boxList) {
        // insert reports whether the box was new, so one step both tests and records it. If (2,3)
        // is already drawn, the list (2,3), (2,4) comes back as (2,4) alone, and the same list
        // passed again comes back empty. Call it once per list and draw what it returns.
        if (drawnBoxes.insert({box.x, box.y}).second) fresh.push_back(box);
    }
    return fresh;
}

void Panel_OnlineGame::CaptureBox(PlayerID playerID, std::vector<BoxPosition> boxList,
                                  const std::function<void()>& doneAction) {
    // Filtered before counting, so a box that is reported again doesn't raise the total. An empty
    // result does not end the method: doneAction still has to run for whoever waits on it.
    boxList = NewBoxes(std::move(boxList));
    capturedBoxesCount += static_cast<int32_t>(boxList.size());
    // One line can close two boxes at once, so the first capture may take the count straight from
    // 0 to 2.
    if (capturedBoxesCount == 1 || capturedBoxesCount == 2) Onboarding(17);  // CreateFirstBox
    // The grid is square: a boxCount of 8 makes 8 * 8 = 64 boxes, and the step is due when the
    // 64th is captured.
    if (arenaItem && capturedBoxesCount == arenaItem->boxCount * arenaItem->boxCount) Onboarding(18);  // CreateLastBox
    PlaySound("MATCH-CAPTURE-BOX");
    GlobalLogger::Log("Panel_Game :: CaptureBox playerID : " + std::string(PlayerIDName(playerID)) + " : " + BoxesToJson(boxList));
    if (auto* board = Board()) board->OnCaptureBox(playerID, std::move(boxList));
    if (doneAction) doneAction();
}

void Panel_OnlineGame::CaptureBoxInstantly(PlayerID playerID, std::vector<BoxPosition> boxList) {
    boxList = NewBoxes(std::move(boxList));
    // Nothing new to draw means no sound and no call to the board, so a repeated list passes
    // unnoticed.
    if (boxList.empty()) return;
    PlaySound("MATCH-CAPTURE-BOX");
    GlobalLogger::Log("Panel_Game :: CaptureBox playerID : " + std::string(PlayerIDName(playerID)) + " : " + BoxesToJson(boxList));
    if (auto* board = Board()) board->OnCaptureBoxInstantly(playerID, std::move(boxList));
}

void Panel_OnlineGame::UpdateScores(const std::map<PlayerID, int32_t>& scores) {
    nlohmann::ordered_json shown = nlohmann::ordered_json::object();
    // JSON object keys must be text, so the seat's number is turned into a string.
    for (const auto& [seat, score] : scores) shown[std::to_string(ToNumber(seat))] = score;
    GlobalLogger::Log("Panel_Game :: UpdateScores : " + shown.dump());
    for (const auto& [seat, score] : scores) {
        // Scores for seats without a record are passed over here and no record is created for
        // them; the bar still receives the whole map.
        if (auto it = seatAvatarData.find(seat); it != seatAvatarData.end()) it->second.score = score;
    }
    if (avatarContoller) avatarContoller->OnUpdateScores(scores);
}

void Panel_OnlineGame::UpdateHintCost(int32_t cost) {
    GlobalLogger::Log("UpdateHintCost " + std::to_string(cost));
    hintCost = cost;
    if (auto* text = hintCostText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(cost));
}

void Panel_OnlineGame::UpdateFoldCost(int32_t cost) {
    GlobalLogger::Log("UpdateFoldCost " + std::to_string(cost));
    foldCost = cost;
    // A price of 0 is shown as the Persian word for "free", and the price icon is hidden with it;
    // any other price shows the number and the icon.
    if (auto* text = foldCostText.Get()) text->text = GameExtensions::ToFixFarsi(cost == 0 ? "رایگان" : std::to_string(cost));
    if (auto* image = foldCostImage.Get()) image->GetGameObject().SetActive(cost != 0);
}

void Panel_OnlineGame::SetActiveHintButton(bool isActive) {
    if (auto* button = hintButton.Get()) button->SetInteractable(isActive);
    // Shown exactly when the hint button is locked, so a press there leads to the help; the
    // particles do the opposite and mark the hint as available.
    if (auto* tutorial = hintTutorialGameObject.Get()) tutorial->SetActive(!isActive);
    if (auto* particles = hintAvailableParticleGameObject.Get()) particles->SetActive(isActive);
}

void Panel_OnlineGame::SetActiveFoldButton(bool isActive) {
    if (auto* button = foldButton.Get()) button->SetInteractable(isActive);
    if (auto* particles = foldAvailableParticleGameObject.Get()) particles->SetActive(isActive);
}
