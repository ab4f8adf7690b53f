#pragma once
// What the reward views (the reveal's card, its grid item, the tournament's small card) share:
// the cosmetic behind a reward with the pictures and names they show, the Persian name of a
// currency, and the sticker object placed on an icon.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/world/Sprite.h"
#include "server/VirtualCurrency.h"

class CosmeticLoader;
class GameObject;
class Image;
class Text;

struct RewardFace {
    std::shared_ptr<const Sprite> sprite;  // avatar, frame, banner, logo, board or phrase picture
    std::vector<std::shared_ptr<const Sprite>> badges;  // one per seat colour
    std::vector<std::shared_ptr<const Sprite>> lines;   // the vertical lines, one per seat colour
    std::string stickerTemplate;  // the sticker's object in the catalogue
    std::string fullName;         // Persian
    std::string shortName;        // Persian
};

namespace RewardViews {
// The cosmetic kinds, Avatar .. Chat.
[[nodiscard]] bool IsCosmetic(CurrencyType type);
// The reward's cosmetic through the loader (a name the build lacks gives the kind's first);
// none when it is no cosmetic or the catalogue has no asset for it.
[[nodiscard]] Task<std::optional<RewardFace>> LoadFace(std::shared_ptr<CosmeticLoader> loader, VirtualCurrency reward);
// The reward as the server writes it, for log lines.
[[nodiscard]] std::string LogText(const VirtualCurrency& reward);
// The reward's item name; "" when it has none.
[[nodiscard]] std::string NameOf(const VirtualCurrency& reward);
// A copy of the sticker's object on `icon`'s object at `scale`, the icon's own picture switched
// off; false when the catalogue cannot make it, the icon then showing a speech bubble.
bool PlaceSticker(Image& icon, const std::string& stickerTemplate, float scale);
// The name written into `text`, shrunk to stay on one line of its box.
void SetName(Text* text, std::string name, float largest, float smallest);
// Every sprite of `sprites` into the image of the same index; images past the list are cleared.
void FillImages(const std::vector<std::shared_ptr<const Sprite>>& sprites, const std::vector<Image*>& images);
// The card picture behind a reward: one each for coins, gems and XP, one for every item.
[[nodiscard]] const char* CardKey(CurrencyType type);
// "+ 120" / "x 120" in Persian digits.
[[nodiscard]] std::string AmountText(const char* prefix, long long amount);
}  // namespace RewardViews
