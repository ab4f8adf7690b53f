/*
 * Fills the free-rewards dialog when it opens and carries out its cards' taps. Setup makes the
 * row's cards within the call and leaves the list's cards to a task that waits briefly after each
 * one; both kinds come from catalogue templates and are kept by type in maps of weak references.
 * The daily-coin card goes round a cycle: SetupDailyCoinCard gives it its tap, ClaimDailyCoins
 * opens the ad dialog and marks the card pending, and AwaitDailyCoinAnswer leads back to
 * SetupDailyCoinCard. The tasks hold the dialog by WeakRef, since it can be closed while they
 * wait.
 */
#include "luckywheel/Popup_FreeDailyReward.h"

#include <string>

#include "economy/Popup_AdGem.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "luckywheel/FreeDailyRewardOneTimeItemPresenter.h"
#include "luckywheel/FreeDailyRewardTimeBasedItemPresenter.h"
#include "rewards/PoorPeopleButton.h"
#include "rewards/Popup_DailyLoginReward.h"
#include "server/NakamaManager.h"

namespace {

constexpr double kOneFrame = 0.001;
// How long the daily-coin card waits for the claim's answer before it looks at the clock again.
constexpr double kClaimAnswerSeconds = 30;

// False also when there is no current catalogue, so the entry that asks is then shown locked.
bool HasTemplate(const char* key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue && catalogue->HasTemplate(key);
}

// Opens a dialog another folder owns, by its key, over the open dialogs; it sets itself up.
void OpenByKey(const char* key) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator || !coordinator->OpenByName(key)) {
        GlobalLogger::LogWarning(std::string("Popup_FreeDailyReward: ") + key + " did not open");
    }
}

}  // namespace

// The enum's value is the index into the vector. A value past the end gets the blank entry, which
// is static so that the returned reference stays valid after the call.
const FreeDailyReward& Popup_FreeDailyReward::Entry(FreeDailyRewardType type) const {
    static const FreeDailyReward none;
    const auto i = static_cast<size_t>(type);
    return i < freeDailyReward.size() ? freeDailyReward[i] : none;
}

// The list starts as Heading 0, Divider 1, Gap 2, Bottom 3. Inserting at 1 and then at 2 pushes
// Divider to 3 and Gap to 4, so position 5 falls between Gap and Bottom. The numbers hold only
// when the entries are made in the order of freeDailyRewardOneTimeOrders.
size_t Popup_FreeDailyReward::ListPosition(FreeDailyRewardType type) {
    switch (type) {
        case FreeDailyRewardType::Reffered: return 1;
        case FreeDailyRewardType::GiftCode: return 2;
        default: return 5;
    }
}

void Popup_FreeDailyReward::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    FireAndForget(StartTask([self = WeakRef(this)] { return CreateOneTimeCards(self); }));
    for (const auto type : freeDailyRewardTimeBasedOrders) CreateTimeBasedCard(type);
}

Task<void> Popup_FreeDailyReward::CreateOneTimeCards(WeakRef<Popup_FreeDailyReward> self) {
    for (const auto type : self->freeDailyRewardOneTimeOrders) {
        self->CreateOneTimeCard(type);
        co_await Delay(kOneFrame);
        // The loop walks a vector that belongs to the dialog, so this test must come before the
        // next step reads it.
        if (!self) co_return;
    }
}

void Popup_FreeDailyReward::CreateOneTimeCard(FreeDailyRewardType type) {
    auto* catalogue = AssetCatalogue::Current();
    auto* list = oneTimeList.Get();
    auto* made = catalogue && list ? catalogue->Instantiate(oneTimeTemplate, list) : nullptr;
    auto* card = made ? made->GetComponent<FreeDailyRewardOneTimeItemPresenter>() : nullptr;
    if (!card) return;
    made->SetSiblingIndex(ListPosition(type));
    freeDailyRewardOneTimeItemPresenter.try_emplace(type, WeakRef(card));
    const FreeDailyReward& entry = Entry(type);
    std::function<void()> action;
    // Stays true for the default entry, which opens its dialog by type and not by a catalogue key.
    bool available = true;
    switch (type) {
        case FreeDailyRewardType::Reffered:
            available = HasTemplate(kReferralDialog);
            action = [] {
                PlayDialogSound("BUTTON");
                OpenByKey(kReferralDialog);
            };
            break;
        case FreeDailyRewardType::GiftCode:
            available = HasTemplate(kGiftCodeDialog);
            action = [] {
                PlayDialogSound("BUTTON");
                OpenByKey(kGiftCodeDialog);
            };
            break;
        default:
            action = [] {
                auto* coordinator = ClientCoordinator::Instance();
                // Looked up at the tap, not when the card is made, so the dialog gets the records
                // held at that moment, or null without a NakamaManager.
                auto nakama = ServiceLocator::TryFind<NakamaManager>();
                auto* daily = coordinator ? coordinator->OpenPopup<Popup_DailyLoginReward>(true) : nullptr;
                if (daily) daily->Setup(nakama ? nakama->dailyLoginRewardRecords : nullptr, false);
            };
            break;
    }
    card->Setup(entry.title, entry.descreption, catalogue->LoadSprite(entry.icon), std::move(action));
    card->SetLocked(!available);
}

void Popup_FreeDailyReward::CreateTimeBasedCard(FreeDailyRewardType type) {
    auto* catalogue = AssetCatalogue::Current();
    auto* row = timeBasedRow.Get();
    auto* made = catalogue && row ? catalogue->Instantiate(timeBasedTemplate, row) : nullptr;
    auto* card = made ? made->GetComponent<FreeDailyRewardTimeBasedItemPresenter>() : nullptr;
    if (!card) return;
    // Must come before the switch: SetupDailyCoinCard finds its card through this map.
    freeDailyRewardTimeBasedItemPresenter.try_emplace(type, WeakRef(card));
    const FreeDailyReward& entry = Entry(type);
    switch (type) {
        case FreeDailyRewardType::Luckywheel: card->LuckyWheelSetup(entry, {}); break;
        case FreeDailyRewardType::Daily: SetupDailyCoinCard(); break;
        default: {
            std::function<void()> opener;
            // The client state is read once, when the card is made. If it is not Online then,
            // AdGemSetup receives an empty function and the card has no opener.
            if (auto* coordinator = ClientCoordinator::Instance(); coordinator && coordinator->clientState == PemtarClientState::Online) {
                opener = [] {
                    auto* c = ClientCoordinator::Instance();
                    if (auto* ad = c ? c->OpenPopup<Popup_AdGem>(true) : nullptr) ad->SetupGem({});
                };
            }
            card->AdGemSetup(entry, std::move(opener));
            break;
        }
    }
}

// Runs when the card is made and again after each claim's wait, so it looks the card up afresh and
// does nothing if the card is gone.
void Popup_FreeDailyReward::SetupDailyCoinCard() {
    auto found = freeDailyRewardTimeBasedItemPresenter.find(FreeDailyRewardType::Daily);
    auto* card = found != freeDailyRewardTimeBasedItemPresenter.end() ? found->second.Get() : nullptr;
    if (!card) return;
    card->Setup(Entry(FreeDailyRewardType::Daily), [self = WeakRef(this)] {
        if (self) self->ClaimDailyCoins();
    });
    // The look is the one card->Setup has just chosen, so this test has to follow it. Only a Ready
    // card is changed; a card with another look stays as Setup left it. The button reference is
    // empty when BuildTemplate found no template for it.
    if (card->look == FreeDailyRewardTimeBasedItemPresenter::Look::Ready && !poorPeopleButton) {
        // The claim goes through the daily coins' own button, which this build does not hold.
        card->LockedLook();
        card->SetTap({});
    }
}

void Popup_FreeDailyReward::ClaimDailyCoins() {
    auto* holder = poorPeopleButton.Get();
    auto* daily = holder ? holder->GetComponentInChildren<PoorPeopleButton>(true) : nullptr;
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    auto* coordinator = ClientCoordinator::Instance();
    // Everything the claim needs is checked before a dialog opens; if one is lacking, the tap has
    // no effect.
    if (!daily || !nakama || !coordinator) return;
    // As the button's own tap: the ad dialog in daily-coin mode, over this dialog (which holds the
    // button whose claim runs after the ad).
    auto* ad = coordinator->OpenPopup<Popup_AdGem>(true);
    if (!ad) return;
    ad->SetupDailyCoin(daily->ClaimAction());
    auto found = freeDailyRewardTimeBasedItemPresenter.find(FreeDailyRewardType::Daily);
    if (auto* card = found != freeDailyRewardTimeBasedItemPresenter.end() ? found->second.Get() : nullptr) card->ShowPending();
    // Waiting until the claim's answer moves the next claim time, then looking again.
    const int64_t before = nakama->DailyRewardNextTimeUnix;
    FireAndForget(StartTask([self = WeakRef(this), nakama, before] { return AwaitDailyCoinAnswer(self, nakama, before); }));
}

Task<void> Popup_FreeDailyReward::AwaitDailyCoinAnswer(WeakRef<Popup_FreeDailyReward> self, std::shared_ptr<NakamaManager> nakama,
                                                       int64_t before) {
    // Any change of the time ends the wait: with 1000 before, an answer that sets 87400 ends it at
    // once. If the ad or the claim comes to nothing the value stays 1000 and the time limit ends
    // it. The captured shared pointer keeps the manager alive meanwhile.
    auto answered = WaitUntil([nakama, before] { return nakama->DailyRewardNextTimeUnix != before; }, kClaimAnswerSeconds);
    co_await std::move(answered);
    // Reached after an answer and after a timeout alike, so the card does not depend on the claim
    // succeeding to be set up again.
    if (self) self->SetupDailyCoinCard();
}

void Popup_FreeDailyReward::Close() {
    // A second call while the dialog is closing would otherwise repeat the sound and the base
    // class's closing.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}
