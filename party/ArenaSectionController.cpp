/*
 * Runs the arena section from its entrance to the lobby. Each time it is enabled it collapses the
 * section, plays the entrance, and only then fills the cards from the manager's arena table and
 * sets the voice switch. Presses come back through callbacks: an open card leads to the coin check
 * and the party panel, a locked one to a short message. The manager found in OnCreated is shared
 * by all these paths, and those that need it stop quietly when it is absent.
 */
#include "party/ArenaSectionController.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Toggle.h"
#include "framework/analytics/BIManager.h"
#include "framework/settings/onboardingStates.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/tutorials/Popup_Tutorial.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/KitToggle.h"
#include "match/MatchmakerData.h"
#include "party/AnimationArenaSection.h"
#include "party/ArenaItemPresenter.h"
#include "party/InviteFriendUnlock.h"
#include "party/Panel_Party.h"
#include "server/NakamaManager.h"

namespace {

// The ordered JSON type keeps the fields in the order they are added here, so log lines are easy
// to compare. Enums are written as their numbers.
std::string ArenaJson(const ArenaItem& arena) {
    nlohmann::ordered_json j;
    j["name"] = arena.name;
    j["arenaType"] = static_cast<int32_t>(arena.arenaType);
    j["boxCount"] = arena.boxCount;
    j["playerCount"] = arena.playerCount;
    j["fee"] = {{"type", static_cast<int32_t>(arena.feeCurrencyData.CurrencyType)}, {"amount", arena.feeCurrencyData.Amount}};
    return j.dump();
}

}  // namespace

void ArenaSectionController::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

void ArenaSectionController::OnEnabled() {
    // The collapse has to precede the Setup started below, because the entrance grows the cards
    // from that pose.
    if (auto* animation = arenaSection.Get()) animation->FirstSizeItem();
    // Owned by the section: a screen that goes during the entrance drops it.
    FireAndForget(StartTask([this] { return Setup(); }));
}

Task<void> ArenaSectionController::Setup() {
    // The entrance spans many frames, so the section may be gone when it ends. The same weak
    // handle is copied into the card callbacks, which outlive this coroutine.
    auto self = WeakRef(this);
    if (auto* animation = arenaSection.Get()) {
        auto entrance = animation->AnimationArenaSections();
        co_await std::move(entrance);
        if (!self) co_return;
    }
    // The local copy keeps the manager alive, and with it the table that `arenas` refers to.
    auto nakama = nakamaManager;
    if (!nakama) co_return;
    const auto& arenas = nakama->arenaItemDictionary;
    // Capturing by reference is fine for this helper because it is used only within this call; the
    // inner callbacks are kept by the cards and therefore copy `self`.
    auto fill = [&](const WeakRef<ArenaItemPresenter>& card, const char* name, bool unlocked) {
        auto* presenter = card.Get();
        auto found = arenas.find(name);
        if (!presenter) return;
        if (found == arenas.end()) {
            // The table is filled at login; a card without its arena stays as the scene drew it.
            GlobalLogger::LogWarning(std::string("ArenaSectionController :: no arena ") + name);
            return;
        }
        // The flag picks the callback as well as the look: a locked card gets one that ignores its
        // arena and shows the message.
        if (unlocked) {
            presenter->Setup(found->second, [self](const ArenaItem& arena) { if (self) self->OnArenaItemSelected(arena); }, true);
        } else {
            presenter->Setup(found->second, [self](const ArenaItem&) { if (self) self->OnShowSoonSmoothMessage(); }, false);
        }
    };
    // These literals alone decide which card is open; nothing in the arena table affects it.
    fill(teamFour, "4_8_2", true);
    fill(normalTwo, "2_8_0", false);
    fill(normalFour, "4_8_0", false);
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    // Each arena's text is parsed back so that it nests as an object; added as a plain string it
    // would appear in the log with escaped quotes.
    for (const auto& [name, arena] : arenas) table[name] = nlohmann::ordered_json::parse(ArenaJson(arena));
    GlobalLogger::Log("nakamaManager.arenaItemDictionary : " + table.dump() + " .");
    // Setting the switch fires its event, which finds the flag already equal and sends nothing.
    if (auto* kit = arenaVoiceChatToggle.Get(); kit && kit->toggle) {
        // Without user data the switch is set to off.
        kit->toggle->SetIsOn(nakama->selfNakamaUserData && nakama->selfNakamaUserData->IsVoiceChatEnabled);
    }
}

void ArenaSectionController::OnArenaItemSelected(const ArenaItem& arena) {
    FireAndForget(ArenaItemSelected(arena));
}

// The arena is taken by value because it is used again after the panel has opened, when the
// caller's reference may no longer be valid.
Task<void> ArenaSectionController::ArenaItemSelected(ArenaItem arena) {
    GlobalLogger::Log("OnArenaItemSelected : " + ArenaJson(arena));
    PlayDialogSound("BUTTON");
    if (arena.playerCount == 2) {
        if (auto bi = ServiceLocator::TryFind<BIManager>()) bi->OnboardingActionHappened(onboardingStates::SelectArenaIsfahan);
    }
    auto nakama = nakamaManager;
    auto* coordinator = ClientCoordinator::Instance();
    if (!nakama || !coordinator) co_return;
    // The balance checked is the coins whatever the fee's kind: the server charges the fee when
    // the match starts and refuses it there.
    const int64_t coins = nakama->Wallet ? nakama->Wallet->Coins : 0;
    // With a fee of 100, 99 coins lead to the shop and 100 go on to the lobby. A missing wallet
    // counts as 0 coins, so any positive fee leads to the shop while a fee of 0 still passes.
    if (coins < arena.feeCurrencyData.Amount) {
        coordinator->LandMainScreenOn(MainScreenTab::Shop);
        co_return;
    }
    // The role is fixed before the panel opens, so an unlock that happens during the opening
    // doesn't change it.
    const PartyMemberState role = IsInviteFriendUnlocked() ? PartyMemberState::Leader : PartyMemberState::Locked;
    auto opening = coordinator->OpenPanelAsync<Panel_Party>();
    Panel_Party* lobby = co_await std::move(opening);
    // Opening can yield no panel, hence the test. After the await only locals are used, so no
    // check that the section still exists is needed.
    if (lobby) lobby->Setup(MatchmakerData(arena), role, PartyState::Party);
}

void ArenaSectionController::OnShowSoonSmoothMessage() {
    PlayDialogSound("BUTTON");
    if (auto* coordinator = ClientCoordinator::Instance()) {
        if (auto* message = coordinator->OpenPopup<Popup_SmoothMessage>(false)) message->Setup("به زودی");
    }
}

void ArenaSectionController::OnVoiceChatToggleTrue() { FireAndForget(SetVoiceChat(true)); }
void ArenaSectionController::OnVoiceChatToggleFalse() { FireAndForget(SetVoiceChat(false)); }

Task<void> ArenaSectionController::SetVoiceChat(bool enabled) {
    // This copy, not the member, is used after the await, so the save can finish even if the
    // section is destroyed meanwhile.
    auto nakama = nakamaManager;
    if (!nakama || !nakama->selfNakamaUserData) co_return;
    // A value that is already held sends no request. The user data is tested first because the
    // flag is read through it.
    if (nakama->selfNakamaUserData->IsVoiceChatEnabled == enabled) co_return;
    // An exception leaves the cached flag as it was, so choosing the same value again still
    // differs from it and is sent once more.
    try {
        auto updating = nakama->UpdateMetaDataVoiceChatEnabled(enabled);
        co_await std::move(updating);
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("ArenaSectionController :: voice flag not saved: ") + error.what());
        co_return;
    }
    // A refusal in the status triple still sets the cached flag: the switch keeps what the player chose.
    if (nakama->selfNakamaUserData) nakama->selfNakamaUserData->IsVoiceChatEnabled = enabled;
}

void ArenaSectionController::OnArenaVoiceChatInfoButton() {
    PlayDialogSound("BUTTON");
    if (auto* coordinator = ClientCoordinator::Instance()) {
        // The popup may not open, so its content is chosen only when there is one.
        if (auto* tutorial = coordinator->OpenPopup<Popup_Tutorial>(true)) tutorial->Setup(CascadeTutorial::VoiceChat);
    }
}
