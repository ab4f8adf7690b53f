#include "match/MatchResultItem.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/AssetLoader.h"
#include "framework/DialogSound.h"
#include "framework/CosmeticLoader.h"
#include "framework/GameExtensionsText.h"
#include "framework/GlobalLogger.h"
#include "framework/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

// The one picture that stands for a cosmetic of a single-picture kind.
SpriteRef PreviewOf(const BaseCosmeticScriptableObject& data) {
    if (auto* a = dynamic_cast<const AvatarCosmeticScriptableObject*>(&data)) return a->GetSprite();
    if (auto* f = dynamic_cast<const FrameCosmeticScriptableObject*>(&data)) return f->GetSprite();
    if (auto* b = dynamic_cast<const BannerCosmeticScriptableObject*>(&data)) return b->GetSprite();
    if (auto* l = dynamic_cast<const LogoCosmeticScriptableObject*>(&data)) return l->GetSprite();
    if (auto* c = dynamic_cast<const ChatCosmeticScriptableObject*>(&data)) return c->GetSprite();
    return nullptr;
}

}  // namespace

void PlayerRankStateAnimation::Setup(PlayerRank rank, bool isTeam) {
    playerRank = rank;
    std::shared_ptr<const Sprite> picture;
    switch (rank) {
        case PlayerRank::Rank1: picture = isTeam ? winnerTeamSprite : winnerSprite; break;
        case PlayerRank::Rank2: picture = secondWinnerSprite; break;
        default: picture = isTeam ? looserTeamSprite : looserSprite; break;
    }
    if (auto* badge = image.Get()) badge->sprite = picture;
}

void PlayerRankStateAnimation::Play() {
    GetGameObject().SetActive(true);
    PlayParticles();
}

void PlayerRankStateAnimation::PlayParticles() {
    if (auto* particles = particleGameObject.Get()) {
        particles->SetActive(playerRank == PlayerRank::Rank1 || playerRank == PlayerRank::Rank2);
    }
}

void MatchWinnerBadgeAnimation::PlayerWinnerParticle() {
    PlayDialogSound("QUICK-MATCH");
}

void MatchResultItem::SetAvatarImage(const std::string& avatarName) {
    StartTask([this, avatarName] { return LoadAvatar(avatarName); }).Forget();
}

void MatchResultItem::SetFrameImage(const std::string& frameName) {
    StartTask([this, frameName] { return LoadFrame(frameName); }).Forget();
}

Task<void> MatchResultItem::LoadAvatar(std::string avatarName) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return;
    auto avatar = co_await loader->GetAvatarData(avatarName);
    if (!avatar) co_return;
    GlobalLogger::Log("SetAvatarImage ::  Avatar : " + avatar->fullNameEn);
    if (auto* image = avatarImage.Get()) image->sprite = avatar->GetSprite();
}

Task<void> MatchResultItem::LoadFrame(std::string frameName) {
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    if (!loader) co_return;
    auto frame = co_await loader->GetFrameData(frameName);
    if (!frame) co_return;
    if (auto* image = frameImage.Get()) image->sprite = frame->GetSprite();
}

void MatchResultItem::SetupFriendStatus(const std::string& userID) {
    GlobalLogger::Log("MatchResultItem.SetupFriendStatus " + userID + " Match Result Item");
}

void MatchResultItem::SetLevelData(int32_t level) {
    if (auto* text = levelText.Get()) {
        text->text = GameExtensions::ToFixFarsi(std::to_string(level));
        text->GetGameObject().SetActive(true);
    }
}

void MatchResultRewardItem::Setup(const VirtualCurrency& reward) {
    virtualCurrency = reward;
    if (auto* i = icon.Get()) i->GetGameObject().SetActive(false);
    if (auto* a = amount.Get()) a->GetGameObject().SetActive(false);
    auto assets = ServiceLocator::TryFind<AssetLoader>();
    const auto show = [this](std::shared_ptr<const Sprite> picture) {
        if (auto* i = icon.Get()) i->sprite = std::move(picture);
        if (auto* a = amount.Get()) a->text = GameExtensions::ToFixFarsi(std::to_string(virtualCurrency.Amount));
    };
    switch (reward.Type) {
        case CurrencyType::Coin: show(assets ? assets->GetShopIconSprite(ShopCurrencyTypeEnum::Coin_03) : nullptr); break;
        case CurrencyType::Gem: show(assets ? assets->GetShopIconSprite(ShopCurrencyTypeEnum::Gem_02) : nullptr); break;
        case CurrencyType::XP: show(assets ? assets->GetXP() : nullptr); break;
        case CurrencyType::CRC: GlobalLogger::Log("Reward type is Not Handeled"); break;
        default:
            if (reward.Type >= CurrencyType::Avatar && reward.Type <= CurrencyType::Chat) {
                StartTask([this, name = reward.Name.value_or("")] { return ShowCosmetic(name); }).Forget();
                return;
            }
            return;
    }
    if (auto* i = icon.Get()) i->GetGameObject().SetActive(true);
    if (auto* a = amount.Get()) a->GetGameObject().SetActive(true);
}

// The cosmetic's own picture in place of a currency icon; one the catalogue lacks stays hidden.
Task<void> MatchResultRewardItem::ShowCosmetic(std::string name) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    auto loader = ServiceLocator::TryFind<CosmeticLoader>();
    const auto* item = nakama ? nakama->inventoryItemDictionary.Find(name) : nullptr;
    if (!item || !*item || !loader) {
        GlobalLogger::LogError("MatchResultRewardItem: no cosmetic \"" + name + "\" in the catalogue");
        co_return;
    }
    auto loading = loader->LoadAndInstantiateType(**item);
    nakama.reset();
    auto data = co_await std::move(loading);
    if (!data) co_return;
    if (auto* i = icon.Get()) {
        i->sprite = PreviewOf(*data);
        i->GetGameObject().SetActive(true);
    }
    if (auto* a = amount.Get()) a->GetGameObject().SetActive(true);
}
