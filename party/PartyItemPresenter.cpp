/*
 * Draws one slot of the lobby row by switching its parts on and off and binding its buttons. Setup
 * stores the model and empties the slot; the caller then applies a role such as leader, member,
 * locked or invitable, which reveals the parts it needs. Button handlers go through Bind, so a
 * slot that is set up again does not gather listeners. Avatar and frame load asynchronously, and
 * loadGeneration decides which of several overlapping loads may paint.
 */
#include "party/PartyItemPresenter.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/analytics/BIManager.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "party/ShowParts.h"

namespace {

// Binds a button's press to `press` (clearing what code bound before), or only clears it.
void Bind(const WeakRef<Button>& button, std::function<void()> press) {
    auto* b = button.Get();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    if (press) b->onClick.AddListener(std::move(press));
}

// True for an empty text as well. The bytes are taken as unsigned char because std::isspace is
// undefined for negative values, which the bytes of Persian text in UTF-8 would be where char is
// signed.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void PartyItemPresenter::OnCreated() { cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>(); }

// Leaves the slot empty even though it now has a model; the content appears when SetLeader or
// SetMember calls Fill.
void PartyItemPresenter::Setup(PartyModelItem model) {
    modelItem = std::move(model);
    SetEmpty();
}

// Returns the slot to a neutral state before a role is applied. Besides hiding parts it unbinds
// the four buttons, so no handler of the previous occupant remains.
void PartyItemPresenter::SetEmpty() {
    Show(readyCheckGreenImageGameObject, false);
    Show(readyCheckRedImageGameObject, false);
    ShowPart(avatarImage, false);
    ShowPart(lockedButton, false);
    ShowPart(plusButton, false);
    ShowPart(starImage, false);
    ShowPart(playerNameText, false);
    ShowPart(inviteButton, false);
    Show(chatMsgGameObject, false);
    Show(leaderMarkGameObject, false);
    Show(lockedMessageGameObject, false);
    ShowPart(kickButton, false);
    Show(entryCostGameObject, false);
    // The empty frame is the catalogue's first one.
    ShowCosmetics({}, {});
    Bind(lockedButton, {});
    Bind(plusButton, {});
    Bind(inviteButton, {});
    Bind(kickButton, {});
}

// The parts are shown even without a model, in which case they keep their earlier content. With
// one, ShowCosmetics starts a newer load than the one SetEmpty began, and the older result is
// discarded.
void PartyItemPresenter::Fill() {
    ShowPart(avatarImage, true);
    ShowPart(starImage, true);
    ShowPart(levelText, true);
    ShowPart(playerNameText, true);
    if (!modelItem) return;
    // A slot without a profile, or a profile without a frame, asks for the empty frame name, the
    // same request SetEmpty makes.
    const std::string frame = modelItem->nakamaUserData ? modelItem->nakamaUserData->Frame.value_or("") : "";
    ShowCosmetics(modelItem->avatarProfileTypeName, frame);
    ShowLevelAndName(modelItem->level, modelItem->playerName);
}

void PartyItemPresenter::SetLeader(bool) {
    Fill();
    Show(leaderMarkGameObject, true);
}

// A member starts as not ready, with the red mark, until SetReady says otherwise.
void PartyItemPresenter::SetMember(bool) {
    SetReady(false, true);
    Fill();
}

// At most one mark is visible: show with ready gives green, show without ready gives red, and show
// false hides both whatever ready is.
void PartyItemPresenter::SetReady(bool ready, bool show) {
    Show(readyCheckGreenImageGameObject, show && ready);
    Show(readyCheckRedImageGameObject, show && !ready);
}

void PartyItemPresenter::SetLocked(bool locked) {
    ShowPart(lockedButton, locked);
    if (!locked) {
        Bind(lockedButton, {});
        return;
    }
    // The listener and the delayed call can both outlive the slot, so they capture a weak
    // reference and test it when they run.
    auto self = WeakRef(this);
    Bind(lockedButton, [self] {
        if (!self) return;
        if (auto analytics = ServiceLocator::TryFind<BIManager>()) {
            // An empty place has no profile and is reported as level 0.
            const int level = self->modelItem && self->modelItem->nakamaUserData ? self->modelItem->nakamaUserData->Level : 0;
            analytics->GameAnalyticsDesign("Party", "Lock Icon Tap", std::to_string(level));
        }
        auto* message = self->lockedMessageGameObject.Get();
        // A tap while the message is up starts no second timer, so the message hides
        // kMessageSeconds after the tap that opened it. The tap has already been counted by then.
        if (!message || message->ActiveSelf()) return;
        message->SetActive(true);
        Tween::DelayedCall(self.Get(), kMessageSeconds, [self] {
            if (self) Show(self->lockedMessageGameObject, false);
        });
    });
}

void PartyItemPresenter::SetInvitable(bool invitable) {
    ShowPart(plusButton, invitable);
    ShowPart(inviteButton, invitable);
    if (!invitable) {
        Bind(plusButton, {});
        Bind(inviteButton, {});
        return;
    }
    auto self = WeakRef(this);
    auto invite = [self] {
        // The callback is looked up in the model at the moment of the press, not when the button
        // is bound, and a missing one is ignored.
        if (self && self->modelItem && self->modelItem->OnInviteButton) self->modelItem->OnInviteButton();
    };
    Bind(plusButton, invite);
    Bind(inviteButton, invite);
}

void PartyItemPresenter::SetKick(bool kickable) {
    ShowPart(kickButton, kickable);
    if (!kickable) {
        Bind(kickButton, {});
        return;
    }
    auto self = WeakRef(this);
    Bind(kickButton, [self] {
        if (!self || !self->modelItem) return;
        // The callback is copied because running it may replace modelItem, for example through
        // Setup, which would destroy the function while it is still executing.
        auto kick = self->modelItem->OnKickButton;
        if (kick) kick();
        PlayDialogSound("BUTTON");
    });
}

void PartyItemPresenter::SetAvatar(bool show, bool) { ShowPart(avatarImage, show); }

void PartyItemPresenter::SetOpponentAvatar() {
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    if (auto* image = avatarImage.Get(); image && assets) image->sprite = assets->GetSprite(opponentAvatarSprite);
}

void PartyItemPresenter::SetLevel(bool show) {
    ShowPart(starImage, show);
    ShowPart(levelText, show);
}

void PartyItemPresenter::SetPlayerName(bool show) { ShowPart(playerNameText, show); }

void PartyItemPresenter::SetEntryCost(bool show) { Show(entryCostGameObject, show); }

// Reveals the cost part itself, so SetEntryCost need not be called first.
void PartyItemPresenter::DisplayBetAmount(const std::string& betAmount) {
    Show(entryCostGameObject, true);
    if (auto* text = entryCostText.Get()) text->text = GameExtensions::ToFixFarsi(betAmount);
}

void PartyItemPresenter::SetEntryCostTo(int32_t amount) { DisplayBetAmount(std::to_string(amount)); }

// Paints an opponent straight from the profile and leaves modelItem untouched, so the slot's
// callbacks and stored model do not change. The entry cost is shown as 0.
void PartyItemPresenter::SetMatchFoundNakamaUserData(const NakamaUserData& user) {
    GlobalLogger::Log("PartyItemPresenter SetMatchFoundNakamaUserData 1 : " + user.ToString());
    ShowCosmetics(user.AvatarName.value_or(""), user.Frame.value_or(""));
    ShowPart(playerNameText, true);
    ShowLevelAndName(user.Level, user.ShownName());
    SetLevel(true);
    SetEntryCostTo(0);
    GlobalLogger::Log("PartyItemPresenter SetMatchFoundNakamaUserData 2 : " + user.ToString());
}

// A line is dropped when the slot has no model or the text is empty or only whitespace, so no
// empty bubble appears.
void PartyItemPresenter::ShowChatMsg(const std::string& msg) {
    if (!modelItem || msg.empty() || Blank(msg)) return;
    if (auto* text = chatMsgText.Get()) text->text = msg;
    Show(chatMsgGameObject, true);
    // Every line starts its own hide; none is cancelled.
    auto self = WeakRef(this);
    Tween::DelayedCall(this, kMessageSeconds, [self] {
        if (self) Show(self->chatMsgGameObject, false);
    });
}

void PartyItemPresenter::SetFakeFound() {
    PlayDialogSound("FAKE-FOUND");
    SetReady(true, true);
}

// Each request takes the next number. If SetEmpty takes 5 and Fill takes 6, the load numbered 5
// finds 6 in loadGeneration when it finishes and paints nothing.
void PartyItemPresenter::ShowCosmetics(std::string avatar, std::string frame) {
    FireAndForget(LoadCosmetics(std::move(avatar), std::move(frame), ++loadGeneration));
}

// The strings are taken by value because the coroutine suspends and the caller's own may be gone
// by then. An empty avatar name leaves the avatar image alone and loads just the frame.
Task<void> PartyItemPresenter::LoadCosmetics(std::string avatar, std::string frame, uint64_t generation) {
    auto self = WeakRef(this);
    auto loader = cosmeticLoader;
    if (!loader) co_return;
    const bool withAvatar = !avatar.empty();
    std::shared_ptr<const Sprite> avatarSprite;
    if (withAvatar) {
        auto avatarTask = loader->GetAvatarData(avatar);
        auto data = co_await std::move(avatarTask);
        if (!self) co_return;
        if (data) avatarSprite = data->GetSprite();
    }
    auto frameTask = loader->GetFrameData(frame);
    auto frameData = co_await std::move(frameTask);
    // Tested once, after the last await and before either sprite is assigned, so avatar and frame
    // change together or not at all.
    if (!self || generation != self->loadGeneration) co_return;
    if (withAvatar) {
        if (auto* image = self->avatarImage.Get()) image->sprite = avatarSprite;
    }
    // A frame that was not found clears the image, so the previous occupant's frame does not
    // linger.
    if (auto* image = self->frameImage.Get()) image->sprite = frameData ? frameData->GetSprite() : nullptr;
}

void PartyItemPresenter::ShowLevelAndName(int32_t level, const std::string& name) {
    if (auto* text = playerNameText.Get()) text->text = GameExtensions::ToFixFarsi(name);
    if (auto* text = levelText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(level));
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    if (auto* star = starImage.Get(); star && assets) {
        star->sprite = assets->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(level));
    }
}
