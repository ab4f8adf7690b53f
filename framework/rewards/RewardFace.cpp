/*
 * Turns a reward into what a view can draw, and writes names, amounts, stickers and rows of images
 * into the view's widgets. A currency type is first mapped to an inventory kind; LoadFace then
 * loads the asset of that kind and copies its names and pictures into a RewardFace. The views
 * await that face and hand its parts to PlaceSticker, SetName and FillImages. Nothing is kept
 * between calls, so the functions can be used in any order once a face is there.
 */
#include "framework/rewards/RewardFace.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/ui/FitText.h"

namespace {

// The one list of which currency types are cosmetics: IsCosmetic and LoadFace both rest on it, so
// a new kind added here is accepted by both. Coins, gems and XP fall to the default and give
// nullopt.
std::optional<InventoryItemType> KindOf(CurrencyType type) {
    switch (type) {
        case CurrencyType::Avatar: return InventoryItemType::Avatar;
        case CurrencyType::Frame: return InventoryItemType::Frame;
        case CurrencyType::Banner: return InventoryItemType::Banner;
        case CurrencyType::Logo: return InventoryItemType::Logo;
        case CurrencyType::Badge: return InventoryItemType::Badge;
        case CurrencyType::Line: return InventoryItemType::Line;
        case CurrencyType::Board: return InventoryItemType::Board;
        case CurrencyType::Sticker: return InventoryItemType::Sticker;
        case CurrencyType::Chat: return InventoryItemType::Chat;
        default: return std::nullopt;
    }
}

constexpr const char* kStickerStandIn = "UI/Icon_Chat";

// Gives null when the asset is of another class. The pointer is borrowed and holds only as long as
// the shared asset does.
template <typename T>
const T* As(const std::shared_ptr<const BaseCosmeticScriptableObject>& asset) {
    return dynamic_cast<const T*>(asset.get());
}

}  // namespace

bool RewardViews::IsCosmetic(CurrencyType type) { return KindOf(type).has_value(); }

std::string RewardViews::LogText(const VirtualCurrency& reward) {
    // The ordered variant writes the keys as inserted (type, amount, name); the plain json type
    // would sort them.
    nlohmann::ordered_json json{{"type", static_cast<int32_t>(reward.Type)}, {"amount", reward.Amount}};
    if (reward.Name) json["name"] = *reward.Name;
    return json.dump();
}

std::string RewardViews::NameOf(const VirtualCurrency& reward) { return reward.Name.value_or(std::string()); }

// Both parameters are taken by value, so the coroutine has its own copies after it suspends,
// whatever the caller does with the originals. A currency ends quietly with nullopt, while a
// missing loader or asset is logged as well.
Task<std::optional<RewardFace>> RewardViews::LoadFace(std::shared_ptr<CosmeticLoader> loader, VirtualCurrency reward) {
    const auto kind = KindOf(reward.Type);
    if (!kind) co_return std::nullopt;
    if (!loader) {
        GlobalLogger::LogWarning("reward view: no CosmeticLoader for " + NameOf(reward));
        co_return std::nullopt;
    }
    auto asset = co_await loader->LoadAndInstantiateType(*kind, NameOf(reward));
    if (!asset) {
        GlobalLogger::LogWarning("reward view: no cosmetic for \"" + NameOf(reward) + "\"");
        co_return std::nullopt;
    }
    RewardFace face;
    face.fullName = asset->FullNameFr();
    face.shortName = asset->NameFr();
    // Casts that don't match leave the face alone, so just the fields for the asset's class are
    // filled. A badge, for instance, fills badges and leaves sprite null.
    if (auto* avatar = As<AvatarCosmeticScriptableObject>(asset)) face.sprite = avatar->GetSprite();
    if (auto* frame = As<FrameCosmeticScriptableObject>(asset)) face.sprite = frame->GetSprite();
    if (auto* banner = As<BannerCosmeticScriptableObject>(asset)) face.sprite = banner->GetSprite();
    if (auto* logo = As<LogoCosmeticScriptableObject>(asset)) face.sprite = logo->GetSprite();
    if (auto* board = As<BoardCosmeticScriptableObject>(asset)) face.sprite = board->GetBoardSprite();
    if (auto* chat = As<ChatCosmeticScriptableObject>(asset)) face.sprite = chat->GetSprite();
    if (auto* badge = As<BadgeCosmeticScriptableObject>(asset)) face.badges = badge->GetSpriteList();
    if (auto* line = As<LineCosmeticScriptableObject>(asset)) face.lines = line->GetVerticalSpriteList();
    if (auto* sticker = As<StickerCosmeticScriptableObject>(asset)) face.stickerTemplate = sticker->GetPrefab();
    co_return face;
}

bool RewardViews::PlaceSticker(Image& icon, const std::string& stickerTemplate, float scale) {
    auto* catalogue = AssetCatalogue::Current();
    auto* sticker = catalogue && !stickerTemplate.empty() ? catalogue->Instantiate(stickerTemplate, &icon.GetGameObject())
                                                          : nullptr;
    if (!sticker) {
        // A speech bubble stands for the pack rather than the template's picture of another kind.
        GlobalLogger::LogWarning("reward view: no sticker object \"" + stickerTemplate + "\"");
        // Without a catalogue there is nothing to load from, so the icon keeps the picture it had.
        if (catalogue) icon.sprite = catalogue->LoadSprite(kStickerStandIn);
        return false;
    }
    // Switches off the image component and not its object: the sticker is a child of that object
    // and would be hidden with it.
    icon.SetEnabled(false);
    // At most as large as the icon it stands on, so it stays inside the card.
    const auto* place = icon.GetGameObject().GetComponent<RectTransform>();
    const auto* own = sticker->GetComponent<RectTransform>();
    if (place && own) {
        const Vector2 room = place->Size(), size = own->Size();
        // An unset size on either side would mean dividing by zero or shrinking to nothing; the
        // requested scale is then used as it is.
        if (size.x > 0 && size.y > 0 && room.x > 0 && room.y > 0) {
            // The smallest of the three wins, which keeps the proportions. For a scale of 1, a 120
            // by 120 icon and a 200 by 150 sticker, the values are 1, 0.6 and 0.8, so 0.6 is used.
            scale = std::min({scale, room.x / size.x, room.y / size.y});
        }
    }
    sticker->SetLocalScale({scale, scale, 1});
    return true;
}

void RewardViews::SetName(Text* text, std::string name, float largest, float smallest) {
    if (!text) return;
    // The text goes in before the fitting, which has to work on the new name.
    text->text = std::move(name);
    FitTextToWidth(*text, largest, smallest);
}

void RewardViews::FillImages(const std::vector<std::shared_ptr<const Sprite>>& sprites,
                             const std::vector<Image*>& images) {
    // Runs over the images and not the sprites, so a view that is filled again loses its old
    // pictures. With two sprites and four images, the last two are cleared and switched off;
    // sprites beyond the images are ignored.
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        images[i]->sprite = i < sprites.size() ? sprites[i] : nullptr;
        // An image without its picture is left out rather than shown blank.
        images[i]->SetEnabled(images[i]->sprite != nullptr);
    }
}

const char* RewardViews::CardKey(CurrencyType type) {
    switch (type) {
        case CurrencyType::Coin: return "Rewards/Card_Coin";
        case CurrencyType::Gem: return "Rewards/Card_Gem";
        case CurrencyType::XP: return "Rewards/Card_XP";
        default: return "Rewards/Card_Item";
    }
}

// The prefix brings its own space: "x " with 120 passes "x 120" on for conversion.
std::string RewardViews::AmountText(const char* prefix, long long amount) {
    return GameExtensions::ToFixFarsi(std::string(prefix) + std::to_string(amount), false, true);
}
