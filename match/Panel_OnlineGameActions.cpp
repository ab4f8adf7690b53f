// Panel_OnlineGame: what the player does (the own line, hint and fold purchases, stickers and
// phrases, voice, settings and leaving) and the server's answers to it. The client checks the
// own gems before it asks and changes the wallet only by copying what the server sends back.
#include <utility>

#include "engine/MainLoop.h"
#include "engine/assets/AssetCatalogue.h"
#include "board/Popup_LeaveMatch.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/platform/PermissionCtrl.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/core/SceneDataHolder.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "match/MatchMessageCodec.h"
#include "match/Panel_OnlineGame.h"
#include "match/Popup_ChooseChat.h"
#include "match/Popup_ChooseSticker.h"
#include "match/PhotonVoiceCtrl.h"
#include "match/PhotonVoicePlayerStates.h"
#include "server/NakamaManager.h"

namespace {

using M = MatchOpCodes;

// Shows a short message to the player. Without a coordinator the text is dropped quietly, so
// callers need no check of their own.
void Toast(const std::string& text) {
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg(text);
}

// A missing manager or wallet counts as 0 gems. A purchase with a positive price then ends in the
// "not enough gems" toast of the two Send methods and not in a null access.
int32_t Gems(const std::shared_ptr<NakamaManager>& nakama) { return nakama && nakama->Wallet ? nakama->Wallet->Gems : 0; }

}  // namespace

// Builds the callback that OpenTurn arms for the own turn. It holds the panel weakly because the
// turn may outlive it, and an empty line sends nothing. The DoneActionType argument is left
// unnamed since it has no influence on the message. Nothing is drawn here; the callback only
// reports the choice to the server.
Panel_OnlineGame::MoveSender Panel_OnlineGame::OwnMoveSender() {
    return [me = WeakRef(this)](PlayerID seat, DoneActionType, std::optional<LineModel> line) {
        if (!me || !line) return;
        GlobalLogger::Log("The selected is not connected so send it to server ");
        me->SendWaitForSelectFinishedMessage(seat, line->x, line->y, line->horizontal);
    };
}

// Copies the chosen line into the wire record, encodes it once for the log and sends it. The seat
// is the one handed to the move sender, not read again from SelfPlayerID. Without a manager the
// move is logged but goes nowhere.
void Panel_OnlineGame::SendWaitForSelectFinishedMessage(PlayerID playerID, int32_t x, int32_t y, bool horizontal) {
    GlobalLogger::Log("SendWaitForSelectFinishedMessage called");
    WaitForSelectFinishedMessage move;
    move.player_id = playerID;
    move.x = x;
    move.y = y;
    move.horizontal = horizontal;
    GlobalLogger::Log("SendWaitForSelectFinishedMessage  data " + MatchMessageCodec::Encode(move));
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Client_WaitForSelectFinished, move);
}

// ---- hints ------------------------------------------------------------------------------------

void Panel_OnlineGame::OnHintButtonClicked() {
    GlobalLogger::Log("OnHintButtonClicked");
    PlaySound("BUTTON");
    SendPurchaseHintMessage();
}

// Asks the server to sell a hint; no gems are taken here. The answer comes back to
// HandleHintResult, which copies the new balance and works out the line.
void Panel_OnlineGame::SendPurchaseHintMessage() {
    GlobalLogger::Log("SendPurchaseHintMessage called");
    // Having exactly the price is enough: with hintCost 10, a player with 10 gems passes and one
    // with 9 gets the toast. This spares a pointless request, while the server's is_purchased
    // decides whether the hint is bought.
    if (Gems(nakamaManager) < hintCost) {
        Toast("الماس کافی برای کمک نداری!");
        return;
    }
    // The button is switched off before the request leaves, so that a second tap does not ask for
    // another hint while the first is unanswered. The early return above leaves it as it was.
    SetActiveHintButton(false);
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Client_PurchaseHint);
}

// Takes the server's balances as absolute amounts, not as differences, so applying the same map
// twice gives the same wallet. A key that is missing keeps its old value: {"gems": 40} sets Gems
// to 40 and leaves Coins alone. The event is raised after both fields are written, so listeners do
// not see a half-updated wallet.
void Panel_OnlineGame::ApplyWallet(const std::map<std::string, int32_t>& updated) {
    if (!nakamaManager || !nakamaManager->Wallet) return;
    auto& wallet = *nakamaManager->Wallet;
    if (auto coins = updated.find("coins"); coins != updated.end()) wallet.Coins = coins->second;
    if (auto gems = updated.find("gems"); gems != updated.end()) wallet.Gems = gems->second;
    if (eventBroker) eventBroker->WalletUpdated.Raise(nakamaManager->Wallet);
}

// Second half of the hint purchase. The server confirms the payment and sends both line grids, the
// hint is computed on this client, and SendCalculatedHintMessage then reports the line back. A
// refused purchase touches neither the wallet nor the board.
void Panel_OnlineGame::HandleHintResult(const PurchaseHintResultMessage& message) {
    GlobalLogger::Log("OpCode_Server_PurchaseHintResult is_purchased " + std::string(message.is_purchased ? "true" : "false") +
                      " " + MatchMessageCodec::Encode(message));
    if (!message.is_purchased) {
        Toast("در خرید کمک مشکلی به وجود آمده!");
        return;
    }
    // SetData has to succeed before GetHint is asked. If the grids are not accepted, the line
    // becomes (-1, -1), the same value that stands for "no free line", so one check further down
    // covers both cases.
    const bool haveGrids = hintProcessor.SetData(message.horizontal_lines, message.vertical_lines);
    const LineModel line = haveGrids ? hintProcessor.GetHint() : LineModel(false, -1, -1);
    // The wallet and the spending record come before the check for a usable line, because the gems
    // are spent even when no hint can be shown. Moving them below the return would leave the old
    // balance on screen.
    ApplyWallet(message.updated_wallet);
    if (biManager) biManager->GameAnalyticsResource(false, CurrencyType::Gem, hintCost, "Hint", false, LevelText());
    // A full board has no free line: the engine's (-1, -1) is neither drawn nor sent.
    if (line.x < 0 || line.y < 0) {
        GlobalLogger::LogWarning("SendCalculatedHintMessage: no free line for a hint");
        return;
    }
    if (auto* board = Board()) board->OnShowHint(SelfPlayerID, line);
    SendCalculatedHintMessage(line);
}

// Tells the server which line was worked out. HandleHintResult calls it after its range check, so
// x and y are not negative here. The usage event is recorded even if there is no manager to send
// through.
void Panel_OnlineGame::SendCalculatedHintMessage(const LineModel& line) {
    Design("Hint", "Use", ArenaLabel(), "_", LevelText());
    GlobalLogger::Log("SendCalculatedHintMessage called");
    HintMessage hint;
    hint.x = line.x;
    hint.y = line.y;
    hint.horizontal = line.horizontal;
    GlobalLogger::Log("SendCalculatedHintMessage  data " + MatchMessageCodec::Encode(hint));
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Client_CalculatedHint, hint);
}

// Shows a hint bought at another seat, using the line that the message carries.
void Panel_OnlineGame::HandlePurchasedHint(const PurchasedHintMessage& message) {
    GlobalLogger::Log("OpCode_Server_PurchasedHint purchaserPlayerID " + std::string(PlayerIDName(message.player_id)) +
                      " has purchased a hint " + MatchMessageCodec::Encode(message) + " ");
    // The own hint was already drawn by HandleHintResult as soon as it was computed; without this
    // return it would be shown a second time.
    if (message.player_id == SelfPlayerID) return;
    if (auto* board = Board()) board->OnShowHint(message.player_id, LineModel(message.horizontal, message.x, message.y));
}

// ---- folds ------------------------------------------------------------------------------------

void Panel_OnlineGame::OnFoldButtonClicked() {
    GlobalLogger::Log("OnFoldButtonClicked");
    PlaySound("BUTTON");
    SendFoldTurnMessage();
}

// Follows the same steps as the hint purchase: compare the gems with the price, switch the button
// off, then send an op code without a body. The turn is not changed here, and the visible effect
// comes with HandlePurchasedFold.
void Panel_OnlineGame::SendFoldTurnMessage() {
    GlobalLogger::Log("SendFoldTurnMessage called");
    if (Gems(nakamaManager) < foldCost) {
        Toast("الماس کافی برای رد کردن نوبت نداری!");
        return;
    }
    SetActiveFoldButton(false);
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Client_FoldTurn);
}

// Runs for a fold by whichever seat. The price for the own seat and the fold animation are updated
// in each case, while the wallet and the analytics are touched only when the own player folded.
void Panel_OnlineGame::HandlePurchasedFold(const PurchasedFoldMessage& message) {
    // The price is saved before UpdateFoldCost is handed the cost from the message. Read
    // afterwards, foldCost could already be the next price, and the spending would be reported
    // with the wrong amount.
    const int32_t price = foldCost;
    auto own = message.player_fold_costs.find(SelfPlayerID);
    // Costs are kept per seat. If the message has no entry for the own seat, the present cost is
    // passed on unchanged.
    UpdateFoldCost(own == message.player_fold_costs.end() ? foldCost : own->second);
    GlobalLogger::Log("OpCode_Server_PurchasedFold message folder_player " + std::string(PlayerIDName(message.folder_player)) +
                      " has purchased a fold " + MatchMessageCodec::Encode(message) + " ");
    ShowFoldTurn(message.folder_player);
    if (message.folder_player != SelfPlayerID) return;
    ApplyWallet(message.updated_wallet);
    if (biManager) biManager->GameAnalyticsResource(false, CurrencyType::Gem, price, "Fold", false, LevelText());
    // The suffix is the paid price modulo 5, plus 1, so it lies between 1 and 5 for prices from 0
    // up. A price of 7 gives 7 % 5 + 1 = 3, hence "Use_3"; a price of 10 gives "Use_1".
    Design("Fold", "Use_" + std::to_string(price % 5 + 1), ArenaLabel(), "_", LevelText());
}

// The avatar and the board are told separately, and either may be absent without stopping the
// other.
void Panel_OnlineGame::ShowFoldTurn(PlayerID folderPlayerID) {
    GlobalLogger::Log("ShowFoldTurn " + std::string(PlayerIDName(folderPlayerID)));
    if (avatarContoller) avatarContoller->ShowFoldAnimation(folderPlayerID);
    if (auto* board = Board()) board->OnShowFold(folderPlayerID);
}

// Redraws the gem label from the wallet passed in, so the number shown is the one that was
// announced. Coins have no label here.
void Panel_OnlineGame::OnWalletUpdated(const std::shared_ptr<Wallet>& wallet) {
    if (auto* text = gemText.Get(); text && wallet) text->text = GameExtensions::ToFixFarsi(std::to_string(wallet->Gems));
}

// ---- stickers and phrases ----------------------------------------------------------------------

void Panel_OnlineGame::OnStickerButtonClicked() {
    GlobalLogger::Log("OnStickerButtonClicked");
    if (auto* board = Board()) board->IsInputEnabled = false;
    auto* coordinator = ClientCoordinator::Instance();
    auto* picker = coordinator ? coordinator->OpenPopup<Popup_ChooseSticker>(false) : nullptr;
    if (!picker) return;
    auto me = WeakRef(this);
    // Both callbacks hold the panel weakly: the popup is opened through the coordinator, not by
    // the panel, and may still answer after the panel is gone.
    picker->SetupOnlineGame(
        [me](const std::string& name) {
            if (me) me->SendStickerMessage(name);
        },
        [me] {
            GlobalLogger::Log("OnStickerButtonClicked Popup_ChooseSticker close called");
            if (me && me->Board()) me->Board()->IsInputEnabled = true;
        });
}

// Works like the sticker picker, but the chosen name goes out through SendChatMessage under its
// own op code.
void Panel_OnlineGame::OnChatButtonClicked() {
    GlobalLogger::Log("OnChatButtonClicked");
    if (auto* board = Board()) board->IsInputEnabled = false;
    auto* coordinator = ClientCoordinator::Instance();
    auto* picker = coordinator ? coordinator->OpenPopup<Popup_ChooseChat>(false) : nullptr;
    if (!picker) return;
    auto me = WeakRef(this);
    picker->SetupOnlineGame(
        [me](const std::string& name) {
            if (me) me->SendChatMessage(name);
        },
        [me] {
            GlobalLogger::Log("OnChatButtonClicked Popup_ChooseChat close called");
            if (me && me->Board()) me->Board()->IsInputEnabled = true;
        });
}

// Sends the sticker without showing it. The own sticker appears when the relayed copy returns to
// HandleRelayed, so all seats take the same path.
void Panel_OnlineGame::SendStickerMessage(const std::string& stickerName) {
    Design("Social Interaction", "Sticker", stickerName, "_", LevelText());
    StickerMessage sticker;
    // Receivers find the seat through this id, and RelayedFromItsSender compares it with the
    // sender that the server reports. A wrong id would get the message refused.
    sticker.user_id = nakamaManager ? nakamaManager->NakamaUserId : std::string();
    sticker.sticker_name = stickerName;
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Relay_Sticker, sticker);
}

// Sends the name of the phrase and not its text; the receiving avatar code is handed that same
// name.
void Panel_OnlineGame::SendChatMessage(const std::string& chatName) {
    Design("Social Interaction", "Chat", chatName, "_", LevelText());
    ChatMessage chat;
    chat.user_id = nakamaManager ? nakamaManager->NakamaUserId : std::string();
    chat.chat_name = chatName;
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Relay_Chat, chat);
}

// 700 to 703 from the other clients (and the own, echoed). A sender without a seat is ignored.
void Panel_OnlineGame::HandleRelayed(const ReceivedMatchMessage& message) {
    // Only the two voice cases compare the sender with the own id. Stickers and phrases leave the
    // comparison out on purpose of display: their own echo is what puts them on screen.
    const std::string self = nakamaManager ? nakamaManager->NakamaUserId : std::string();
    switch (message.opCode) {
        case M::OpCode_Relay_Sticker: {
            const auto& sticker = *message.As<StickerMessage>();
            // The message names a user, while the avatars are addressed by seat, so the user id is
            // translated first. The same lookup opens each of the relay cases.
            const AvatarData* seat = SeatOfUser(sticker.user_id);
            if (!seat) return;
            if (avatarContoller) avatarContoller->OnReceivedSticker(seat->playerID, sticker.sticker_name);
            GlobalLogger::Log("Received OpCode_Relay_Sticker : " + MatchMessageCodec::Encode(sticker));
            return;
        }
        case M::OpCode_Relay_Chat: {
            const auto& chat = *message.As<ChatMessage>();
            const AvatarData* seat = SeatOfUser(chat.user_id);
            if (!seat) return;
            if (avatarContoller) avatarContoller->OnReceivedChat(seat->playerID, chat.chat_name);
            GlobalLogger::Log("Received OpCode_Relay_Chat : " + MatchMessageCodec::Encode(chat));
            return;
        }
        case M::OpCode_Relay_Start_Speak: {
            const auto& voice = *message.As<VoiceChatMessage>();
            if (voice.userID == self) return;
            const AvatarData* seat = SeatOfUser(voice.userID);
            // The seat must be the sender's own: a relayed seat is never trusted alone.
            if (!seat || seat->playerID != voice.playerID) return;
            // Stores the speaker's voice id together with the talking flag, replacing an earlier
            // entry for that seat. A repeated start message, as sent when somebody joins during
            // speech, therefore does no harm.
            PhotonVoicePlayerStates::AddOrSet(PhotonVoicePlayerStates::playerIdMaps, seat->playerID,
                                              PlayerVoiceData{voice.photonPlayerID, true});
            if (avatarContoller) avatarContoller->OnUpdateSpecking(seat->playerID, true);
            GlobalLogger::Log("Received OpCode_Relay_Start_Speak : " + MatchMessageCodec::Encode(voice));
            return;
        }
        case M::OpCode_Relay_Finish_Speak: {
            // This message has no record of its own: the sender's id is the plain text of the
            // message.
            if (message.text == self) return;
            const AvatarData* seat = SeatOfUser(message.text);
            if (!seat) return;
            auto& maps = PhotonVoicePlayerStates::playerIdMaps;
            // A known seat keeps its voice id and only loses the talking flag. A seat that was
            // never heard starting, for example because this client joined late, gets an entry
            // with -1 as its voice id.
            if (auto known = maps.find(seat->playerID); known != maps.end()) {
                known->second.talking = false;
            } else {
                PhotonVoicePlayerStates::AddOrSet(maps, seat->playerID, PlayerVoiceData{-1, false});
            }
            if (avatarContoller) avatarContoller->OnUpdateSpecking(seat->playerID, false);
            GlobalLogger::Log("Received  OpCode_Relay_Finish_Speak : " + message.text);
            return;
        }
        default: return;
    }
}

// ---- voice: the voice client and the talk button -------------------------------------------------

void Panel_OnlineGame::CreateVoiceClient() {
    auto* coordinator = ClientCoordinator::Instance();
    auto* holder = coordinator ? coordinator->sceneDataHolder.Get() : nullptr;
    auto* catalogue = AssetCatalogue::Current();
    GameObject* created = catalogue ? catalogue->Instantiate(photonVoicePrefab, holder ? holder->photonHolder.Get() : nullptr)
                                    : nullptr;
    auto* voice = created ? created->GetComponent<PhotonVoiceCtrl>() : nullptr;
    if (!voice) {
        GlobalLogger::LogError("Panel_Game :: no voice client from " + photonVoicePrefab);
        return;
    }
    instancePhotonVoice = WeakRef(created);
    voiceCtrl = WeakRef(voice);
    // The player number from the match state is preferred. If it is 0 or less, the number of seats
    // with avatar data is used: a state of 0 with 4 seats gives 4.
    const auto count = matchState->PlayerNumber() > 0 ? matchState->PlayerNumber()
                                                       : static_cast<int32_t>(seatAvatarData.size());
    // The room name is built from the match id alone, so clients of one match arrive at the same
    // room without exchanging it: the id "abc" gives "PEMTAR_abc". Changing the prefix in some
    // clients only would split the players.
    voice->Setup(SelfPlayerID, count, "PEMTAR_" + MatchID);
}

// Announces the own voice id to the others. Besides the talk button, OnReceivedMatchPresence calls
// it again for joiners. Without an own entry in the voice map there is no id to announce, so
// nothing is sent.
void Panel_OnlineGame::SendStartSpeakMessage() {
    const auto& maps = PhotonVoicePlayerStates::playerIdMaps;
    auto own = maps.find(SelfPlayerID);
    if (!nakamaManager || own == maps.end()) return;
    VoiceChatMessage voice;
    voice.userID = nakamaManager->NakamaUserId;
    voice.playerID = SelfPlayerID;
    voice.photonPlayerID = own->second.photonPlayerId;
    nakamaManager->SendMatchState(M::OpCode_Relay_Start_Speak, voice);
}

// Starting to speak needs three things in order: a voice client, the own entry in the voice map,
// and microphone permission. Only when all are there is the start announced and the voice enabled.
void Panel_OnlineGame::OnMicBtn_Down() {
    GlobalLogger::Log("OnMicBtn_Down");
    auto* voice = voiceCtrl.Get();
    // The own seat has its voice entry once the client has joined the match's room.
    if (!voice || !PhotonVoicePlayerStates::playerIdMaps.contains(SelfPlayerID)) return;
    // Set before the permission check; OnReceivedMatchPresence reads it to decide whether a joiner
    // must be told about the speaker.
    IsMicButtonDown = true;
    auto* permission = permissionCtrl.Get();
    if (!permission || !permission->CheckHasPermission()) {
        // Asked first (the player may allow it now); refused, the way to the settings is shown.
        const auto notice = [] {
            auto* coordinator = ClientCoordinator::Instance();
            auto* note = coordinator ? coordinator->OpenPopup<Popup_Message>(true) : nullptr;
            if (!note) return;
            note->Setup("Popup", 5, "عدم دسترسی به میکروفن",
                        "برای استفاده از قابلیت چت صوتی حتما باید از داخل تنظیمات به میکروفن دسترسی بدی!",
                        [](Popup_Message* dialog) {
                            if (dialog) dialog->Close();
                        });
        };
        if (!permission) {
            notice();
            return;
        }
        // The listener is registered before CheckPermission is called, so even an immediate answer
        // is caught. It serves for one answer and then drops itself. A grant does not begin
        // speech; the player has to press the button again.
        permissionAnswer = PermissionCtrl::MicrophonePermissionCallback().Subscribe([me = WeakRef(this), notice](bool granted) {
            if (!me) return;
            const auto show = notice;  // this listener is dropped next: keep what it shows
            me->permissionAnswer = EventSubscription();
            if (!granted) show();
        });
        permission->CheckPermission();
        return;
    }
    if (auto* animator = micButtonAnimator.Get()) animator->Play("PlayButton");
    // The others are told the voice id before the voice is enabled, so the announcement does not
    // trail behind the first sound sent.
    SendStartSpeakMessage();
    voice->EnableVoice();
    Design("Voice Chat", "Use", ArenaLabel(), "_", LevelText());
}

// Undoes the press: the flag is cleared first, so later joiners are not told that this player
// speaks, then the others are informed and the voice is disabled. The finish message is sent
// without a body; receivers read the sender's id from its text.
void Panel_OnlineGame::OnMicBtn_Up() {
    GlobalLogger::Log("OnMicBtn_Up");
    auto* voice = voiceCtrl.Get();
    if (!voice) return;
    IsMicButtonDown = false;
    if (auto* animator = micButtonAnimator.Get()) animator->Play("ResetButton");
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Relay_Finish_Speak);
    voice->DisableVoice();
}

void Panel_OnlineGame::OnDisabledVoiceButtonClicked() {
    PlaySound("BUTTON");
    GlobalLogger::Log("OnDisabledVoiceButtonClicked");
    Toast("قابلیت چت صوتی بسته است!");
}

// ---- settings and leaving ---------------------------------------------------------------------

void Panel_OnlineGame::OnSettingButtonClicked() {
    GlobalLogger::Log("OnSettingButtonClicked");
    PlaySound("BUTTON");
    if (auto* board = Board()) board->IsInputEnabled = false;
    auto* coordinator = ClientCoordinator::Instance();
    auto* settings = coordinator ? coordinator->OpenPopup<Popup_Setting>(false) : nullptr;
    if (!settings) return;
    auto me = WeakRef(this);
    settings->Setup(
        Popup_Setting::SettingType::InGamePanel,
        [me] {
            auto* navigation = ClientCoordinator::Instance();
            auto* question = navigation ? navigation->OpenPopup<Popup_LeaveMatch>(true) : nullptr;
            if (!question || !me) return;
            // Continue leaves the settings dialog open.
            question->Setup(
                GamePlatform::Online,
                [me] {
                    // The inner lambda has its own copy of the weak reference, because the task
                    // may run after this callback has returned. FireAndForget is used since a
                    // button callback cannot wait for the result.
                    if (me) FireAndForget(me->StartTask([me] { return me->Leave(); }));
                },
                [] {});
        },
        [me] {
            if (me && me->Board()) me->Board()->IsInputEnabled = true;
        });
}

// The message has to go out before Close, as it still needs the panel's seat and manager. It is a
// coroutine so that StartTask can run it, although it has nothing to await.
Task<void> Panel_OnlineGame::Leave() {
    if (auto* loading = loadingAnimation.Get()) loading->SetActive(true);
    SendPlayerLeftMatchMessage();
    if (auto* loading = loadingAnimation.Get()) loading->SetActive(false);
    Close();
    co_return;
}

// Reports the deliberate leave with both the user id and the seat.
void Panel_OnlineGame::SendPlayerLeftMatchMessage() {
    GlobalLogger::Log("PlayerLeftMatchMessage called");
    PlayerLeftMatchMessage left;
    left.user_id = nakamaManager ? nakamaManager->NakamaUserId : std::string();
    left.player_id = SelfPlayerID;
    GlobalLogger::Log("PlayerLeftMatchMessage  data " + MatchMessageCodec::Encode(left));
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Client_LeftMatch, left);
    Design("Nakama", "Match Connection Action", "Surrender", ArenaLabel(), LevelText());
    // Clears the stored last match even if nothing could be sent, so a match the player gave up
    // does not remain as the last one.
    PlayerPrefsData::SetLastMatchData(std::nullopt);
}

void Panel_OnlineGame::OnTutorialHintButtonClicked() {
    GlobalLogger::Log("OnTutorialHintButtonClicked");
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* help = coordinator ? coordinator->OpenPopup<Popup_TutorialHint>(false) : nullptr) help->Setup();
}

// Sends an op code without a body. If one comes back, the Test case in Dispatch only logs it; the
// match is not affected.
void Panel_OnlineGame::SendTestOpCodeMessage() {
    GlobalLogger::Log("SendTestOpCodeMessage called 1");
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Client_Test);
    GlobalLogger::Log("SendTestOpCodeMessage called 2");
}
