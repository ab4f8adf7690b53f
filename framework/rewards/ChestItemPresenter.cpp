/*
 * Plays one reward card from the animator's side: Setup stores the reward, CardAnimation starts
 * the clip, and the clip's events come back through OnAnimationEvent to fill the face and then
 * start the count. Coins and gems count in a coroutine that ends in EndCount; other kinds are
 * finished as soon as the card settles. The `finished` flag tells the dialog whether a tap should
 * skip this card or deal the next. Coroutines hold the card weakly, because the dialog may destroy
 * it while they wait.
 */
#include "framework/rewards/ChestItemPresenter.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/AudioManager.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/rewards/RewardFace.h"
#include "framework/core/ServiceLocator.h"
#include "server/Wallet.h"

namespace {

void PlaySound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Play(name);
}

void StopSound(std::string_view name) {
    if (auto* audio = AudioManager::Instance()) audio->Stop(name);
}

void SetText(const WeakRef<Text>& text, std::string value) {
    if (auto* t = text.Get()) t->text = std::move(value);
}

void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

std::string CurrencyName(CurrencyType type) { return type == CurrencyType::Gem ? "الماس" : "سکه"; }

}  // namespace

// Has to run before a face is filled, since the sprite lookups use `assetLoader` unchecked; that
// is why a private loader is made when none is registered. The game server may stay null, and
// BalanceBefore allows for it.
void ChestItemPresenter::FindServices() {
    gameServer = IGameServer::Find();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    if (!assetLoader) assetLoader = std::make_shared<AssetLoader>();
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
}

// Comes before CardAnimation, which picks the clip's path from the reward's type.
void ChestItemPresenter::Setup(const VirtualCurrency& reward, bool walletUpdated) {
    virtualCurrency = reward;
    updatedWallet = walletUpdated;
}

void ChestItemPresenter::CardAnimation() {
    auto* animator = cardAnimator.Get();
    if (!animator) return;
    // Only coin and gem cards pause on their count.
    const bool countable = virtualCurrency.Type == CurrencyType::Coin || virtualCurrency.Type == CurrencyType::Gem;
    // Set ahead of the trigger, so the animator already knows whether to pause when the card
    // starts.
    animator->SetBool("Countable", countable);
    animator->SetTrigger("Card");
}

void ChestItemPresenter::CardSkipAnimation() {
    if (auto* animator = cardAnimator.Get()) animator->SetTrigger("SkipAnimation");
    StopSound("COIN-LOOP");
    PlaySound("COIN-LOOP-END");
    // If the face has not turned yet, SetReward reads this flag and writes the final total instead
    // of the starting balance.
    skipped = true;
    finished = true;
}

// However often the clips raise these two events, each handler runs once per card by this route; a
// second count would otherwise run beside the first. A repeated event is still reported as
// handled, and other names return false.
bool ChestItemPresenter::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == "SetReward") {
        // The skipped card's clip turns it too; its face is filled once.
        if (!faceSet) SetReward();
        return true;
    }
    if (event.functionName == "UpdateAnimation") {
        if (!countStarted) UpdateAnimation();
        return true;
    }
    return false;
}

// Gives the balance the count starts from. With 1500 coins in the wallet and a reward of 200, an
// updated wallet gives 1300 and the card climbs to 1500; a wallet not yet updated gives 1500 and
// the card climbs to 1700. Without a wallet the balance is taken as 0.
long long ChestItemPresenter::BalanceBefore() const {
    auto wallet = gameServer ? gameServer->SelfWallet() : nullptr;
    long long balance = 0;
    if (wallet) balance = virtualCurrency.Type == CurrencyType::Gem ? wallet->Gems : wallet->Coins;
    return updatedWallet ? balance - virtualCurrency.Amount : balance;
}

void ChestItemPresenter::ShowBalance(long long value) {
    // The plain number is kept beside the text, so ShownBalance needs no parsing of the formatted
    // digits.
    shownBalance = value;
    SetText(amountText, GameExtensions::ToFixFarsi(std::to_string(value), false, true));
}

void ChestItemPresenter::ShowCurrency(bool gem) {
    const auto type = gem ? ShopCurrencyTypeEnum::Gem : ShopCurrencyTypeEnum::Coin;
    // The server names coins and gems too; a reward that does not says what it is by its kind.
    std::string name = RewardViews::NameOf(virtualCurrency);
    if (name.empty()) name = CurrencyName(virtualCurrency.Type);
    SetText(countLabel, "میزان " + name + " شما :");
    if (auto* image = iconLabel.Get()) image->sprite = assetLoader->GetShopIconSprite(type);
}

void ChestItemPresenter::SetReward() {
    // Set before any filling, so a repeated clip event does not fill the face again.
    faceSet = true;
    GlobalLogger::Log("SetReward virtualCurrency : " + RewardViews::LogText(virtualCurrency));
    if (auto* face = cardFace.Get()) face->sprite = assetLoader->GetSprite(RewardViews::CardKey(virtualCurrency.Type));
    const auto type = virtualCurrency.Type;
    // Turns on the effect at the given index and hides the others, so a card shows one effect at a
    // time.
    auto effect = [this](size_t shown) {
        for (size_t i = 0; i < particlesSystem.size(); ++i) Show(particlesSystem[i], i == shown);
    };
    if (type == CurrencyType::Coin || type == CurrencyType::Gem) {
        const bool gem = type == CurrencyType::Gem;
        // A skipped card that never started its count shows the new total at once.
        ShowBalance(skipped && !countStarted ? BalanceBefore() + virtualCurrency.Amount : BalanceBefore());
        if (auto* icon = iconImage.Get()) {
            icon->sprite = assetLoader->GetShopIconSprite(gem ? ShopCurrencyTypeEnum::Gem_03 : ShopCurrencyTypeEnum::Coin_03);
        }
        Show(itemBlock, true);
        SetText(amount, RewardViews::AmountText("+ ", virtualCurrency.Amount));
        RewardViews::SetName(packageNameText.Get(), CurrencyName(type), 44, 26);
        Show(scrollBar, true);
        ShowCurrency(gem);
        effect(gem ? 1 : 0);
        return;
    }
    // XP has no balance to count, so the balance bar is not shown and only the label is written;
    // it shares the gems' effect.
    if (type == CurrencyType::XP) {
        if (auto* icon = iconImage.Get()) icon->sprite = assetLoader->GetXP();
        Show(itemBlock, true);
        SetText(amount, RewardViews::AmountText("+ ", virtualCurrency.Amount));
        RewardViews::SetName(packageNameText.Get(), "افزایش سطح", 44, 26);
        SetText(countLabel, "میزان " + RewardViews::NameOf(virtualCurrency) + " شما :");
        effect(1);
        return;
    }
    if (RewardViews::IsCosmetic(type)) {
        // The picture has to be loaded first, so the face fills later, and the cosmetic effect is
        // switched on there too.
        FireAndForget(StartTask([this] { return FillCosmetic(WeakRef(this)); }));
        return;
    }
    // Kinds the reveal does not know keep the card as the template shows it.
}

Task<void> ChestItemPresenter::FillCosmetic(WeakRef<ChestItemPresenter> self) {
    auto face = co_await RewardViews::LoadFace(cosmeticLoader, virtualCurrency);
    // The card may have been destroyed during the load, so `self` is tested before any member is
    // touched. A face that did not load leaves the card as it was.
    if (!self || !face) co_return;
    const auto type = virtualCurrency.Type;
    RewardViews::SetName(packageNameText.Get(), face->fullName, 44, 26);
    SetText(amount, "");
    Show(itemBlock, true);
    auto* icon = iconImage.Get();
    switch (type) {
        case CurrencyType::Avatar:
            if (icon) icon->sprite = face->sprite;
            Show(frameAvatar, true);
            break;
        case CurrencyType::Frame:
            // A frame's picture goes into the frame image, while an avatar's goes into the icon
            // with the frame object shown around it.
            if (auto* image = frameAvatarImage.Get()) image->sprite = face->sprite;
            Show(frameAvatar, true);
            break;
        case CurrencyType::Badge:
            RewardViews::FillImages(face->badges, {badgesListImage[0].Get(), badgesListImage[1].Get(),
                                                   badgesListImage[2].Get(), badgesListImage[3].Get()});
            Show(badgeRow, true);
            // The row of four images takes the icon's place, so the icon's whole object is hidden;
            // lines do the same.
            if (icon) icon->GetGameObject().SetActive(false);
            break;
        case CurrencyType::Line:
            RewardViews::FillImages(face->lines, {lineListImage[0].Get(), lineListImage[1].Get(),
                                                  lineListImage[2].Get(), lineListImage[3].Get()});
            Show(lineRow, true);
            if (icon) icon->GetGameObject().SetActive(false);
            break;
        case CurrencyType::Sticker:
            if (icon) RewardViews::PlaceSticker(*icon, face->stickerTemplate, 2);
            break;
        default:  // banner, logo, board, phrase
            if (icon) icon->sprite = face->sprite;
            break;
    }
    for (size_t i = 0; i < particlesSystem.size(); ++i) Show(particlesSystem[i], i == 2);
}

void ChestItemPresenter::UpdateAnimation() {
    countStarted = true;
    if (virtualCurrency.Type == CurrencyType::Coin || virtualCurrency.Type == CurrencyType::Gem) {
        FireAndForget(StartTask([this] { return CountBalance(WeakRef(this)); }));
    } else {
        // Nothing is left to wait for, so the next tap deals another card rather than skipping
        // this one.
        finished = true;
    }
}

Task<void> ChestItemPresenter::CountBalance(WeakRef<ChestItemPresenter> self) {
    ShowCurrency(virtualCurrency.Type == CurrencyType::Gem);
    // Read once, before the waits, so a wallet that changes during the count does not shift the
    // numbers.
    const long long base = BalanceBefore();
    const long long added = virtualCurrency.Amount;
    PlaySound("COIN-LOOP");
    co_await Delay(0.5);
    if (!self) co_return;
    // Ten steps of a tenth each, truncated, then the exact total. Nothing to add (or a negative
    // amount) goes straight to the end: the count must always finish.
    if (added > 0) {
        const double step = static_cast<double>(added) / kCountSteps;
        long long counter = base;
        for (int i = 1; i <= kCountSteps; ++i) {
            // The fraction is dropped at each step: for 25 coins the step is 2.5, so ten steps of
            // 2 reach base + 20 and the line after the loop supplies the last 5. For 7 coins each
            // step adds 0, and the total appears in one jump.
            counter += static_cast<long long>(step);
            ShowBalance(counter);
            co_await NextFrame();
            if (!self) co_return;
        }
    }
    ShowBalance(base + added);
    EndCount();
}

// Ends the pause on the count: Countable is cleared before Normal is triggered, then the loop
// sound gives way to its ending and the card is marked finished.
void ChestItemPresenter::EndCount() {
    if (auto* animator = cardAnimator.Get()) {
        animator->SetBool("Countable", false);
        animator->SetTrigger("Normal");
    }
    StopSound("COIN-LOOP");
    PlaySound("COIN-LOOP-END");
    finished = true;
}
